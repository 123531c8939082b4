/*
 * Writes the plain-text file: the lines of every cue, then the extra texts. Each is UTF-8 and ends
 * with one line feed, with nothing before the first.
 */
#include "textfile.h"

QByteArray text_lines(const std::vector<QString> &texts)
{
    QByteArray lines;
    for (const QString &text : texts) {
        lines += text.toUtf8();
        lines += '\n';
    }
    return lines;
}

QByteArray text_file(const Subtitles &subtitles)
{
    QByteArray lines;
    for (const Cue &cue : subtitles.cues) {
        for (const CueLine &line : cue.lines) {
            lines += line.text.toUtf8();
            lines += '\n';
        }
    }
    lines += text_lines(subtitles.extraTexts);
    return lines;
}
