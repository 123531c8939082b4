/*
 * Turns cues into SRT in two shapes: srt_blocks gives one QString per cue, for showing one by one,
 * and srt_file gives the whole file as UTF-8 bytes. Both number cues by counting up from 1 as they
 * go. Both let writeHead fill a stack buffer with the number and time line, then copy that many
 * bytes.
 */
#include "srtfile.h"

#include "subtitletime.h"

namespace {

// "12\n00:00:01,000 --> 00:00:02,500\n" into `buffer`, without intermediate strings: this runs
// once per subtitle of drafts with a hundred thousand. Returns its length.
int writeHead(char (&buffer)[kTimeLineCapacity + 24], int number, const SubtitleTiming &time)
{
    char *out = write_digits(buffer, number);
    *out++ = '\n';
    out = write_time_line(out, time.start, time.end, ',');
    *out++ = '\n';
    return int(out - buffer);
}

} // namespace

QStringList srt_blocks(const Subtitles &subtitles)
{
    QStringList blocks;
    blocks.reserve(int(subtitles.cues.size()));
    char buffer[kTimeLineCapacity + 24];
    int number = 0;
    for (const Cue &cue : subtitles.cues) {
        const QString text = cue.text();
        QString block;
        block.reserve(48 + text.size());
        // writeHead returns how many bytes of the buffer it filled, and QLatin1String takes
        // exactly that many, one character per byte.
        block += QLatin1String(buffer, writeHead(buffer, ++number, cue.time));
        block += text;
        block += QLatin1String("\n\n");
        blocks.append(std::move(block));
    }
    return blocks;
}

QByteArray srt_file(const Subtitles &subtitles)
{
    QByteArray file;
    char buffer[kTimeLineCapacity + 24];
    int number = 0;
    for (const Cue &cue : subtitles.cues) {
        file.append(buffer, writeHead(buffer, ++number, cue.time));
        // Each line follows the one before it after a single line feed, with none after the last.
        // The "\n\n" that follows then leaves exactly one empty line between blocks.
        for (size_t i = 0; i < cue.lines.size(); ++i) {
            if (i > 0)
                file += '\n';
            file += cue.lines[i].text.toUtf8();
        }
        file += "\n\n";
    }
    return file;
}
