#include "subtitletime.h"

#include "extractionerror.h"

#include <algorithm>

namespace {

constexpr int kTimestampLength = 12; // HH:MM:SS,mmm
constexpr char kArrow[] = " --> ";
constexpr int kArrowLength = sizeof(kArrow) - 1;

void writeDigits(char *out, qint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
}

// Writes the timestamp into a caller's buffer: format_time runs once per subtitle of drafts
// with a hundred thousand of them, so no intermediate strings.
void writeTimestamp(char *out, qint64 time_int)
{
    if (time_int < 0)
        throw ExtractionError(QStringLiteral("字幕时间不能为负数（%1 微秒）").arg(time_int));
    if (time_int >= kMicrosecondsPerDay)
        throw ExtractionError(over_24_hours_message());

    const qint64 wholeSeconds = time_int / 1'000'000;
    const qint64 milliseconds = (time_int / 1'000) % 1'000;
    writeDigits(out, wholeSeconds / 3'600, 2);
    out[2] = ':';
    writeDigits(out + 3, (wholeSeconds / 60) % 60, 2);
    out[5] = ':';
    writeDigits(out + 6, wholeSeconds % 60, 2);
    out[8] = ',';
    writeDigits(out + 9, milliseconds, 3);
}

} // namespace

QString over_24_hours_message()
{
    return QStringLiteral("暂不支持超过24小时的字幕文件转换");
}

QString get_time(qint64 time_int)
{
    char text[kTimestampLength];
    writeTimestamp(text, time_int);
    return QString::fromLatin1(text, kTimestampLength);
}

QString format_time(qint64 start, qint64 end)
{
    char line[2 * kTimestampLength + kArrowLength];
    writeTimestamp(line, start);
    std::copy(kArrow, kArrow + kArrowLength, line + kTimestampLength);
    writeTimestamp(line + kTimestampLength + kArrowLength, end);
    return QString::fromLatin1(line, int(sizeof(line)));
}
