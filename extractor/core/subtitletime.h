#pragma once

#include <QString>
#include <QtGlobal>

// Draft timeline values are whole microseconds; a subtitle file stops one tick short of a day.
constexpr qint64 kMicrosecondsPerDay = 86'400'000'000;

// The message shown for a time of a day or more, exactly as users know it.
QString over_24_hours_message();

// get_time: a microsecond time as an SRT timestamp HH:MM:SS,mmm, cut (never rounded) to whole
// milliseconds. Throws ExtractionError for a negative time or one of 24 hours or more.
QString get_time(qint64 time_int);

// format_time: the time line "start --> end" of one subtitle block. The start is converted
// first, so a start past the limit is the one reported; an end before its start is kept as is.
QString format_time(qint64 start, qint64 end);
