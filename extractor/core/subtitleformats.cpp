/*
 * Turns subtitle entries into the bytes of SubRip, WebVTT and plain-text files, and keeps the
 * table of formats that the export code picks from by name. Each row pairs a file name with a
 * writer that takes a FormatInput; the SRT writer only joins the blocks already held in its input.
 */
#include "subtitleformats.h"

#include "subtitletime.h"

#include <QFileInfo>

#include <string_view>

namespace {

// "start --> end" without intermediate strings: this runs once per subtitle of drafts with a
// hundred thousand of them.
std::string_view timeLine(char (&buffer)[kTimeLineCapacity], const SubtitleTiming &time, char millisecondSeparator)
{
    // The view points into the caller's buffer, so it must be used before the next call reuses
    // that buffer, as every loop here does.
    const char *end = write_time_line(buffer, time.start, time.end, millisecondSeparator);
    return std::string_view(buffer, size_t(end - buffer));
}

QByteArray cueText(const QString &text)
{
    QByteArray cue;
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n'))) {
        // Empty lines, and lines holding only a carriage return, would end a WebVTT cue early, so
        // they are skipped.
        if (line.isEmpty() || line == QLatin1String("\r"))
            continue;
        QString escaped = line.toString();
        // Ampersands are escaped first; otherwise the ampersands of "&lt;" and "&gt;" would be
        // escaped a second time.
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
    char buffer[kTimeLineCapacity];
    int number = 0;
    for (const SubtitleEntry &entry : entries) {
        QString block = QString::number(++number);
        block += QLatin1Char('\n');
        const std::string_view line = timeLine(buffer, entry.time, ',');
        // Latin-1 is enough here, since the time line holds only digits, separators and the arrow.
        block += QLatin1String(line.data(), int(line.size()));
        block += QLatin1Char('\n');
        // SRT text goes in unescaped, with its line feeds kept.
        block += entry.text;
        block += QLatin1String("\n\n");
        blocks.append(std::move(block));
    }
    return blocks;
}

QByteArray webvtt_file(const std::vector<SubtitleEntry> &entries)
{
    QByteArray file = "WEBVTT\n\n";
    char buffer[kTimeLineCapacity];
    int number = 0;
    for (const SubtitleEntry &entry : entries) {
        file += QByteArray::number(++number);
        file += '\n';
        const std::string_view line = timeLine(buffer, entry.time, '.');
        file.append(line.data(), int(line.size()));
        file += '\n';
        file += cueText(entry.text);
        // cueText already ends in a line feed, so this adds the blank line that separates cues.
        file += '\n';
    }
    return file;
}

QByteArray text_lines(const std::vector<QString> &texts)
{
    QByteArray lines;
    for (const QString &text : texts) {
        // A text that contains line feeds spans several lines of the file.
        lines += text.toUtf8();
        lines += '\n';
    }
    return lines;
}

namespace {

QByteArray srtFile(const FormatInput &input)
{
    QByteArray file;
    for (const QString &block : input.srtBlocks)
        file += block.toUtf8();
    return file;
}

QByteArray webvttFile(const FormatInput &input)
{
    return webvtt_file(input.entries);
}

QByteArray textFile(const FormatInput &input)
{
    return text_lines(input.texts);
}

} // namespace

QString SubtitleFormat::fileOfTrack(const QString &trackNumber) const
{
    const QString whole = file();
    const QString suffix = QFileInfo(whole).suffix();
    // "字幕.srt" has the suffix "srt", so "字幕." + "2" + "." + "srt" gives "字幕.2.srt".
    return whole.left(whole.size() - suffix.size()) + trackNumber + QLatin1Char('.') + suffix;
}

const std::vector<SubtitleFormat> &subtitle_formats()
{
    // "文本.txt" comes first: the window has always written it before "字幕.srt".
    static const std::vector<SubtitleFormat> formats = {
        {QLatin1String("txt"), "文本.txt", "纯文本，每行一条字幕", true, false, textFile},
        {QLatin1String("srt"), "字幕.srt", "SubRip 字幕", true, false, srtFile},
        {QLatin1String("vtt"), "字幕.vtt", "WebVTT 字幕（网页播放器）", false, false, webvttFile},
        {QLatin1String("ass"), "字幕.ass", "ASS 字幕，带草稿中的字体、字号、颜色、描边、阴影和位置", false, true, ass_file},
    };
    // The table is built only once, so pointers into it, such as those subtitle_format_named
    // returns, stay valid until the program ends.
    return formats;
}

const SubtitleFormat *subtitle_format_named(const QString &name)
{
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (name.compare(format.name, Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

QStringList window_format_names()
{
    QStringList names;
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (format.windowFile)
            names.append(format.name);
    }
    return names;
}
