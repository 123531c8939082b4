#pragma once

#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets, shared by the libFuzzer programs and by the replay tests that
// run every input kept in fuzz/corpus through a normal (or sanitizer) build. Each aborts when an
// invariant of the export breaks; a failure reported as an ExtractionError is a normal outcome.
void fuzz_draft_file(const uint8_t *data, size_t size);
void fuzz_content(const uint8_t *data, size_t size);
// Differential: wherever the reading of the editors' own markup gives a text, the HTML parser's
// reading gives the same text.
void fuzz_markup(const uint8_t *data, size_t size);
void fuzz_index_file(const uint8_t *data, size_t size);
