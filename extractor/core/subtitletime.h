#pragma once

#include <QString>
#include <QtGlobal>

// Draft timeline values are whole microseconds; a subtitle file stops one tick short of a day.
constexpr qint64 kMicrosecondsPerDay = 86'400'000'000;

// The message shown for a time of a day or more, exactly as users know it.
QString over_24_hours_message();

// The day rule of the window's export: throws ExtractionError with over_24_hours_message() for a
// time of a day or more.
void refuse_day_or_more(qint64 time_int);

// Writes `value` (not negative) in decimal, in at least `width` digits with leading zeros, into
// `out` and returns the end of what was written.
char *write_digits(char *out, qint64 value, int width = 1);

// The timestamp of `time` for a message or a list, HH:MM:SS,mmm with a "-" before a negative
// one; nothing is refused.
QString timestamp_text(qint64 time);

// Room enough for any time line that write_time_line writes.
constexpr int kTimeLineCapacity = 64;

// Writes a timestamp HH:MM:SS,mmm into `out` and returns the end of what was written. Times are
// cut (never rounded) to whole milliseconds; hours take more than two digits from 100 hours on,
// for exports that allow such drafts. `time_int` must not be negative; nothing is checked here,
// since this runs once per subtitle of drafts with a hundred thousand of them.
char *write_timestamp(char *out, qint64 time_int, char millisecondSeparator = ',');

// Writes the time line "start --> end" into `out` (kTimeLineCapacity bytes at least) and returns
// the end of what was written.
char *write_time_line(char *out, qint64 start, qint64 end, char millisecondSeparator = ',');

// get_time: the timestamp of one time. Throws ExtractionError for a negative time or one of 24
// hours or more.
QString get_time(qint64 time_int);

// format_time: the time line of one subtitle block, with the checks of get_time. The start is
// converted first, so a start past the limit is the one reported; an end before its start is
// kept as is.
QString format_time(qint64 start, qint64 end);
