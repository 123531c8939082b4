#pragma once

#include "subtitleentry.h"

#include <QString>

#include <vector>

// A draft read by the window's rules: the timing of the segments of the second track
// (`tracks[1].segments`) and the texts of all text materials (`materials.texts`). They are paired
// by position later; the two lists may differ in length.
struct PositionalDraft
{
    std::vector<SubtitleTiming> timings; // in timeline order
    std::vector<QString> texts;          // in `materials.texts` order
};

// Reads the whole draft file before any output file is touched. Times of 24 hours or more are
// refused. Throws ExtractionError naming the file and member.
PositionalDraft read_positional_draft(const QString &draftPath);
