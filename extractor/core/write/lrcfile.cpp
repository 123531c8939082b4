#include "lrcfile.h"

#include "subtitletime.h"

namespace {

// "mm:ss.xx" of a time cut to centiseconds.
void appendTime(QByteArray &out, qint64 centiseconds)
{
    char text[32];
    char *end = write_digits(text, centiseconds / 6'000, 2);
    *end++ = ':';
    end = write_digits(end, centiseconds / 100 % 60, 2);
    *end++ = '.';
    end = write_digits(end, centiseconds % 100, 2);
    out.append(text, int(end - text));
}

qint64 centisecondsOf(qint64 microseconds)
{
    return microseconds / 10'000;
}

// An LRC line is one line: breaks become spaces, and a carriage return is dropped.
QByteArray oneLine(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.toUtf8();
}

} // namespace

QByteArray lrc_file(const Subtitles &subtitles)
{
    QByteArray out;
    for (size_t i = 0; i < subtitles.cues.size(); ++i) {
        const Cue &cue = subtitles.cues[i];
        out += '[';
        appendTime(out, centisecondsOf(cue.time.start));
        out += ']';
        for (size_t l = 0; l < cue.lines.size(); ++l) {
            const CueLine &line = cue.lines[l];
            if (l > 0)
                out += ' '; // the lines of a bilingual cue, side by side
            if (line.words.empty()) {
                out += oneLine(line.text);
                continue;
            }
            for (const CueWord &word : line.words) {
                out += '<';
                appendTime(out, centisecondsOf(word.time.start));
                out += '>';
                out += oneLine(line.textOf(word).toString());
            }
        }
        out += '\n';
        // Compared as written: an end in the same centisecond as the next start would put two
        // lines at one time, and players would show either.
        const qint64 end = centisecondsOf(cue.time.end);
        if (i + 1 == subtitles.cues.size() || end < centisecondsOf(subtitles.cues[i + 1].time.start)) {
            out += '[';
            appendTime(out, end);
            out += "]\n";
        }
    }
    return out;
}
