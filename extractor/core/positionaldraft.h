#pragma once

#include "subtitleentry.h"

#include <QString>

#include <vector>

class JsonText;

// A draft read by the window's rules: the timing of the segments of the second track
// (`tracks[1].segments`) and the texts of all text materials (`materials.texts`). They are paired
// by position later; the two lists may differ in length.
struct PositionalDraft
{
    std::vector<SubtitleTiming> timings; // in timeline order
    std::vector<QString> texts;          // in `materials.texts` order
};

// Reads a whole draft file's text. Times of 24 hours or more are refused. Throws ExtractionError
// naming the file and member.
PositionalDraft read_positional_draft(const JsonText &draft);
