#include "jsonfile.h"

#include "subtitletime.h"

#include <QLocale>

#include <cmath>

// Written by hand rather than through QJsonDocument: the benchmark's hundred thousand cues with
// their words would build a tree of a million values first, and the file is written in one pass.

namespace {

void appendString(QByteArray &out, const QString &text)
{
    static const char kHex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char c : utf8) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
            out.append(escaped, int(sizeof escaped));
        }
    }
    out += '"';
}

void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    char *end = digits;
    if (value < 0) {
        *end++ = '-';
        value = -value;
    }
    end = write_digits(end, value);
    out.append(digits, int(end - digits));
}

void appendTime(QByteArray &out, qint64 time)
{
    char text[kTimeLineCapacity];
    out += '"';
    out.append(text, int(write_timestamp(text, time, ',') - text));
    out += '"';
}

void appendWord(QByteArray &out, const CueWord &word)
{
    out += "{\"text\":";
    appendString(out, word.text);
    out += ",\"start_us\":";
    appendNumber(out, word.time.start);
    out += ",\"end_us\":";
    appendNumber(out, word.time.end);
    out += '}';
}

void appendCue(QByteArray &out, const Subtitles &subtitles, const Cue &cue)
{
    out += "{\"start_us\":";
    appendNumber(out, cue.time.start);
    out += ",\"end_us\":";
    appendNumber(out, cue.time.end);
    out += ",\"start\":";
    appendTime(out, cue.time.start);
    out += ",\"end\":";
    appendTime(out, cue.time.end);
    out += ",\"track\":";
    const int track = cue.lines.front().track;
    if (track >= 0 && size_t(track) < subtitles.tracks.size())
        appendString(out, subtitles.tracks[size_t(track)].number);
    else
        out += "null";
    out += ",\"text\":";
    appendString(out, cue.text());
    out += ",\"words\":[";
    bool first = true;
    for (const CueLine &line : cue.lines) {
        for (const CueWord &word : line.words) {
            if (!first)
                out += ',';
            first = false;
            appendWord(out, word);
        }
    }
    out += "]}";
}

} // namespace

QByteArray json_file(const Subtitles &subtitles)
{
    QByteArray out;
    out.reserve(int(subtitles.cues.size()) * 160 + 256);
    out += "{\"version\":1,\"canvas\":{\"width\":";
    appendNumber(out, subtitles.canvas.width());
    out += ",\"height\":";
    appendNumber(out, subtitles.canvas.height());
    out += "},\"fps\":";
    // JSON has no NaN or infinity; the readers give the editor's default rather than those.
    out += std::isfinite(subtitles.fps) ? QByteArray::number(subtitles.fps, 'g', QLocale::FloatingPointShortest)
                                        : QByteArray("null");
    out += ",\"tracks\":[";
    for (size_t i = 0; i < subtitles.tracks.size(); ++i) {
        const TextTrack &track = subtitles.tracks[i];
        out += i == 0 ? "{\"number\":" : ",{\"number\":";
        appendString(out, track.number);
        out += ",\"kind\":";
        appendString(out, track.kind());
        out += ",\"count\":";
        appendNumber(out, track.count());
        out += '}';
    }
    out += "],\"cues\":[";
    for (size_t i = 0; i < subtitles.cues.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        appendCue(out, subtitles, subtitles.cues[i]);
    }
    out += "\n]}\n";
    return out;
}
