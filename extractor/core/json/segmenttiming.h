#pragma once

#include "jsondocument.h"
#include "subtitleentry.h"

// How late a subtitle may end, and what is said when one ends later.
enum class TimeLimit {
    Day,        // the window's rule: refused with over_24_hours_message(), as users know it
    LongDrafts, // up to a million hours, so that hour counts stay far from any overflow
};

// The start and end of the segment's `target_timerange` ({"start":…,"duration":…}) at `place`.
// Throws ExtractionError for a member that is missing, not a number, negative or past `limit`.
SubtitleTiming read_timerange(const JsonDocument &document, simdjson::dom::object timerange, const JsonPlace &place,
                              TimeLimit limit);
