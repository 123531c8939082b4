#pragma once

#include "subtitles.h"

#include <simdjson.h>

#include <vector>

// The words of speech recognition that the text `material` keeps (its `words`: the parallel
// arrays `text`, `start_time` and `end_time`, in milliseconds; or, as CapCut 2 keeps them, one
// object per word with those members), appended to `words` in their order, times in
// microseconds. Words only decorate: an entry that is damaged (a text that is no string, a time
// that is no number, negative, past about 30 years or ending before it starts) is left out, as is
// a list of more than 100,000 entries; nothing here stops an export.
void append_spoken_words(simdjson::dom::element material, std::vector<SpokenWord> &words);
