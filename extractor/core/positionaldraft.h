#pragma once

#include "subtitleentry.h"

#include <QString>

#include <vector>

class JsonDocument;
class JsonText;

// A draft read by the window's rules: the timing of the segments of the second track
// (`tracks[1].segments`) and the texts of all text materials (`materials.texts`). They are paired
// by position later; the two lists may differ in length.
struct PositionalDraft
{
    std::vector<SubtitleTiming> timings; // in timeline order
    std::vector<QString> texts;          // in `materials.texts` order
};

// Reads a whole draft, from its file's text or parsed once. Times of 24 hours or more are refused.
// Throws ExtractionError naming the file and member.
PositionalDraft read_positional_draft(const JsonText &draft);
PositionalDraft positional_draft_of(const JsonDocument &draft);

// Why the draft itself proves pairing by position wrong, or an empty text when nothing does: the
// second track is of another type than "text", or the k-th segment of that track names, by
// `material_id`, another material than the k-th text material. Any other fault is left for the
// positional reader to report.
QString positional_pairing_fault(const JsonDocument &draft);
