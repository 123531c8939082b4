/*
 * Writes WebVTT. Each cue gets its number counted from 1, its time line with a full stop before
 * milliseconds, its lines through cueText, and a blank line to close it.
 */
#include "webvttfile.h"

#include "subtitletime.h"

#include <QVector>

namespace {

QByteArray cueText(const QString &text)
{
    QByteArray cue;
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n'))) {
        // Pieces that are empty or hold only a carriage return are dropped, since they would make
        // a blank line.
        if (line.isEmpty() || line == QLatin1String("\r"))
            continue;
        QString escaped = line.toString();
        // "&" is escaped first, so the "&" that "&lt;" and "&gt;" add is not escaped again.
        escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        cue += escaped.toUtf8();
        cue += '\n';
    }
    return cue;
}

} // namespace

QByteArray webvtt_file(const Subtitles &subtitles)
{
    QByteArray file = "WEBVTT\n\n";
    char buffer[kTimeLineCapacity];
    int number = 0;
    for (const Cue &cue : subtitles.cues) {
        file += QByteArray::number(++number);
        file += '\n';
        const char *end = write_time_line(buffer, cue.time.start, cue.time.end, '.');
        file.append(buffer, int(end - buffer));
        file += '\n';
        for (const CueLine &line : cue.lines)
            file += cueText(line.text);
        file += '\n';
    }
    return file;
}
