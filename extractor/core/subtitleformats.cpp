#include "subtitleformats.h"

#include <string_view>

namespace {

constexpr char kArrow[] = " --> ";

// Writes `value` in at least `width` digits; returns the end of what was written.
char *writeDigits(char *out, qint64 value, int width)
{
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (; count < width; --width)
        *out++ = '0';
    while (count > 0)
        *out++ = reversed[--count];
    return out;
}

char *writeTimestamp(char *out, qint64 microseconds, char millisecondSeparator)
{
    const qint64 wholeSeconds = microseconds / 1'000'000;
    out = writeDigits(out, wholeSeconds / 3'600, 2);
    *out++ = ':';
    out = writeDigits(out, (wholeSeconds / 60) % 60, 2);
    *out++ = ':';
    out = writeDigits(out, wholeSeconds % 60, 2);
    *out++ = millisecondSeparator;
    return writeDigits(out, (microseconds / 1'000) % 1'000, 3);
}

// "start --> end" without intermediate strings: this runs once per subtitle of drafts with a
// hundred thousand of them.
std::string_view timeLine(char (&buffer)[64], const SubtitleTiming &time, char millisecondSeparator)
{
    char *out = writeTimestamp(buffer, time.start, millisecondSeparator);
    for (const char c : std::string_view(kArrow))
        *out++ = c;
    out = writeTimestamp(out, time.end, millisecondSeparator);
    return std::string_view(buffer, size_t(out - buffer));
}

QByteArray cueText(const QString &text)
{
    QByteArray cue;
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n'))) {
        if (line.isEmpty() || line == QLatin1String("\r"))
            continue;
        QString escaped = line.toString();
        escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        cue += escaped.toUtf8();
        cue += '\n';
    }
    return cue;
}

} // namespace

QStringList srt_blocks(const std::vector<SubtitleEntry> &entries)
{
    QStringList blocks;
    blocks.reserve(int(entries.size()));
    char buffer[64];
    int number = 0;
    for (const SubtitleEntry &entry : entries) {
        QString block = QString::number(++number);
        block += QLatin1Char('\n');
        const std::string_view line = timeLine(buffer, entry.time, ',');
        block += QLatin1String(line.data(), int(line.size()));
        block += QLatin1Char('\n');
        block += entry.text;
        block += QLatin1String("\n\n");
        blocks.append(std::move(block));
    }
    return blocks;
}

QByteArray webvtt_file(const std::vector<SubtitleEntry> &entries)
{
    QByteArray file = "WEBVTT\n\n";
    char buffer[64];
    int number = 0;
    for (const SubtitleEntry &entry : entries) {
        file += QByteArray::number(++number);
        file += '\n';
        const std::string_view line = timeLine(buffer, entry.time, '.');
        file.append(line.data(), int(line.size()));
        file += '\n';
        file += cueText(entry.text);
        file += '\n';
    }
    return file;
}

QByteArray text_lines(const std::vector<QString> &texts)
{
    QByteArray lines;
    for (const QString &text : texts) {
        lines += text.toUtf8();
        lines += '\n';
    }
    return lines;
}
