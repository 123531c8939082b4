#pragma once

#include "subtitleformats.h"

#include <QString>

#include <vector>

// Drafts as current editors write them, read with graceful fallbacks where the window's rules
// are strict.

QString draft_info_file_name(); // "draft_info.json", the timeline file of macOS and newer editions

// The timeline file of `draftFolder`: draft_content.json, or draft_info.json where the former is
// missing. Throws ExtractionError when the folder has neither.
QString compat_draft_path(const QString &draftFolder);

// The subtitles of every track whose `type` is "text", each segment paired with the text material
// whose `id` equals its `material_id`, ordered by start time (ties by track order, then by order
// within the track). A material's content is markup (the text of the first `font` element), JSON
// with a `text` member, or else plain text taken as it is. Times may pass 24 hours.
// Throws ExtractionError naming the file and member; a segment without its material is named
// by its number among the entries.
std::vector<SubtitleEntry> read_compat_draft(const QString &draftPath);
