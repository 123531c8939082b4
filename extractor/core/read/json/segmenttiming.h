#pragma once

#include "jsondocument.h"
#include "subtitles.h"

// How late a subtitle may end, and what is said when one ends later.
enum class TimeLimit {
    Day,        // the window's rule: refused with over_24_hours_message(), as users know it
    LongDrafts, // up to a million hours, so that hour counts stay far from any overflow
};

// What a timerange without `start` means. Newer editors leave out a start of 0.
enum class MissingStart {
    Refused, // the window's positional rules: the member must be there
    Zero,
};

// The start and end of the segment's `target_timerange` ({"start":…,"duration":…}) at `place`.
// Throws ExtractionError for a member that is missing (but a start allowed to be), not a number,
// negative or past `limit`.
SubtitleTiming read_timerange(const JsonDocument &document, simdjson::dom::object timerange, const JsonPlace &place,
                              TimeLimit limit, MissingStart missingStart = MissingStart::Refused);
