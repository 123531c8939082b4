#pragma once

#include "subtitleentry.h"

#include <QString>

#include <simdjson.h>

#include <functional>

class JsonFile;

// How late a subtitle may end, and what is said when one ends later.
enum class TimeLimit {
    Day,        // the window's rule: refused with over_24_hours_message(), as users know it
    LongDrafts, // up to a million hours, so that hour counts stay far from any overflow
};

// The start and end of a segment's `target_timerange` ({"start":…,"duration":…}). `where(key)`
// names `start` or `duration` for the user; it is called only when something is wrong.
// Throws ExtractionError for a member that is missing, not a number, negative or past `limit`.
SubtitleTiming read_timerange(const JsonFile &file, simdjson::dom::object timerange,
                              const std::function<QString(const char *key)> &where, TimeLimit limit);
