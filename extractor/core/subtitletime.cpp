/*
 * Turns microsecond times into subtitle timestamps (HH:MM:SS,mmm) and "start --> end" lines by
 * writing digits straight into char buffers, then wrapping the result in a QString. get_time and
 * format_time check each time first, throwing ExtractionError for a negative time or one of a day
 * or more, and only then write it. timestamp_text writes the magnitude with a leading "-" and
 * checks nothing.
 */
#include "subtitletime.h"

#include "extractionerror.h"

namespace {

constexpr char kArrow[] = " --> ";

void refuseUnwritable(qint64 time_int)
{
    if (time_int < 0)
        throw ExtractionError(QStringLiteral("字幕时间不能为负数（%1 微秒）").arg(time_int));
    // The sign is checked first, so a negative time gets its own message rather than the day
    // message.
    refuse_day_or_more(time_int);
}

} // namespace

char *write_digits(char *out, qint64 value, int width)
{
    // Twenty places hold the 19 digits of the largest qint64.
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    // Pads with zeros up to width: value 7 at width 2 gives "07".
    for (; count < width; --width)
        *out++ = '0';
    while (count > 0)
        *out++ = reversed[--count];
    return out;
}

QString over_24_hours_message()
{
    return QStringLiteral("暂不支持超过24小时的字幕文件转换");
}

void refuse_day_or_more(qint64 time_int)
{
    if (time_int >= kMicrosecondsPerDay)
        throw ExtractionError(over_24_hours_message());
}

char *write_timestamp(char *out, qint64 time_int, char millisecondSeparator)
{
    // Two time stamps per subtitle of drafts with a hundred thousand: minutes, seconds and
    // milliseconds have fixed widths and are written without a loop.
    const qint64 wholeSeconds = time_int / 1'000'000;
    // Hours are written in at least two digits and may take more, so 100 hours is written as
    // "100".
    out = write_digits(out, wholeSeconds / 3'600, 2);
    const int minutes = int((wholeSeconds / 60) % 60);
    const int seconds = int(wholeSeconds % 60);
    // For example, 3'723'456'789 µs gives wholeSeconds 3723, which is written as 01:02:03,456.
    const int milliseconds = int((time_int / 1'000) % 1'000);
    out[0] = ':';
    out[1] = char('0' + minutes / 10);
    out[2] = char('0' + minutes % 10);
    out[3] = ':';
    out[4] = char('0' + seconds / 10);
    out[5] = char('0' + seconds % 10);
    out[6] = millisecondSeparator;
    out[7] = char('0' + milliseconds / 100);
    out[8] = char('0' + milliseconds / 10 % 10);
    out[9] = char('0' + milliseconds % 10);
    return out + 10;
}

char *write_time_line(char *out, qint64 start, qint64 end, char millisecondSeparator)
{
    out = write_timestamp(out, start, millisecondSeparator);
    for (const char *c = kArrow; *c != '\0'; ++c)
        *out++ = *c;
    return write_timestamp(out, end, millisecondSeparator);
}

QString timestamp_text(qint64 time)
{
    char buffer[kTimeLineCapacity];
    const char *end = write_timestamp(buffer, time < 0 ? -time : time);
    return (time < 0 ? QStringLiteral("-") : QString()) + QString::fromLatin1(buffer, int(end - buffer));
}

QString get_time(qint64 time_int)
{
    refuseUnwritable(time_int);
    char text[kTimeLineCapacity];
    const char *end = write_timestamp(text, time_int);
    return QString::fromLatin1(text, int(end - text));
}

QString format_time(qint64 start, qint64 end)
{
    refuseUnwritable(start);
    refuseUnwritable(end);
    char line[kTimeLineCapacity];
    const char *lineEnd = write_time_line(line, start, end);
    return QString::fromLatin1(line, int(lineEnd - line));
}
