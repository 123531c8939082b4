#include "srtfile.h"

#include "subtitletime.h"

QStringList srt_blocks(const Subtitles &subtitles)
{
    QStringList blocks;
    blocks.reserve(int(subtitles.cues.size()));
    char buffer[kTimeLineCapacity];
    int number = 0;
    for (const Cue &cue : subtitles.cues) {
        // No intermediate strings: this runs once per subtitle of drafts with a hundred thousand.
        QString block = QString::number(++number);
        block += QLatin1Char('\n');
        const char *end = write_time_line(buffer, cue.time.start, cue.time.end, ',');
        block += QLatin1String(buffer, int(end - buffer));
        block += QLatin1Char('\n');
        block += cue.text();
        block += QLatin1String("\n\n");
        blocks.append(std::move(block));
    }
    return blocks;
}

QByteArray srt_file(const Subtitles &subtitles)
{
    QByteArray file;
    char buffer[kTimeLineCapacity];
    int number = 0;
    for (const Cue &cue : subtitles.cues) {
        file += QByteArray::number(++number);
        file += '\n';
        const char *end = write_time_line(buffer, cue.time.start, cue.time.end, ',');
        file.append(buffer, int(end - buffer));
        file += '\n';
        for (size_t i = 0; i < cue.lines.size(); ++i) {
            if (i > 0)
                file += '\n';
            file += cue.lines[i].text.toUtf8();
        }
        file += "\n\n";
    }
    return file;
}
