#pragma once

#include "subtitleentry.h"

#include <vector>

class JsonText;

// Drafts as current editors write them, read with graceful fallbacks where the window's rules
// are strict.
//
// The subtitles of every track whose `type` is "text", each segment paired with the text material
// whose `id` equals its `material_id`, ordered by start time (ties by track order, then by order
// within the track). A material's content is markup (the text of the first `font` element), JSON
// with a `text` member, or else plain text taken as it is. Times may pass 24 hours.
// Throws ExtractionError naming the file and member; a segment without its material is named
// by its number among the entries.
std::vector<SubtitleEntry> read_compat_draft(const JsonText &draft);
