#include "jsonfile.h"

#include "subtitletime.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

// Written by hand rather than through QJsonDocument: the benchmark's hundred thousand cues with
// their words would build a tree of a million values first, and the file is written in one pass.

namespace {

// The text as a JSON string, encoded straight into `out`: two million words of the benchmark
// would otherwise each make a UTF-8 copy of their own first. A lone surrogate becomes U+FFFD, as
// QString::toUtf8() makes it.
void appendString(QByteArray &out, const QString &text)
{
    static const char kHex[] = "0123456789abcdef";
    const int size = text.size();
    const QChar *chars = text.constData();
    const int before = out.size();
    out.resize(before + 2 + size * 6); // the most any UTF-16 unit takes: "\u001f"
    char *o = out.data() + before;
    *o++ = '"';
    for (int i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                *o++ = '\\';
                *o++ = char(c);
            } else if (c >= 0x20) {
                *o++ = char(c);
            } else if (c == '\n') {
                *o++ = '\\';
                *o++ = 'n';
            } else if (c == '\r') {
                *o++ = '\\';
                *o++ = 'r';
            } else if (c == '\t') {
                *o++ = '\\';
                *o++ = 't';
            } else {
                const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                for (const char e : escaped)
                    *o++ = e;
            }
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(chars[i + 1].unicode())) {
            const char32_t u = QChar::surrogateToUcs4(c, chars[++i].unicode());
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else {
            const char16_t v = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
            *o++ = char(0xE0 | (v >> 12));
            *o++ = char(0x80 | ((v >> 6) & 0x3F));
            *o++ = char(0x80 | (v & 0x3F));
        }
    }
    *o++ = '"';
    out.resize(int(o - out.constData()));
}

// Six numbers a word: std::to_chars, which needs no division per digit.
void appendNumber(QByteArray &out, qint64 value)
{
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, int(written.ptr - digits));
}

// A literal without measuring it again on each of millions of calls.
template <int N>
void appendLiteral(QByteArray &out, const char (&literal)[N])
{
    out.append(literal, N - 1);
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
    appendLiteral(out, "{\"text\":");
    appendString(out, word.text);
    appendLiteral(out, ",\"start_us\":");
    appendNumber(out, word.time.start);
    appendLiteral(out, ",\"end_us\":");
    appendNumber(out, word.time.end);
    out += '}';
}

void appendCue(QByteArray &out, const Subtitles &subtitles, const Cue &cue)
{
    appendLiteral(out, "{\"start_us\":");
    appendNumber(out, cue.time.start);
    appendLiteral(out, ",\"end_us\":");
    appendNumber(out, cue.time.end);
    appendLiteral(out, ",\"start\":");
    appendTime(out, cue.time.start);
    appendLiteral(out, ",\"end\":");
    appendTime(out, cue.time.end);
    appendLiteral(out, ",\"track\":");
    const int track = cue.lines.front().track;
    if (track >= 0 && size_t(track) < subtitles.tracks.size())
        appendString(out, subtitles.tracks[size_t(track)].number);
    else
        appendLiteral(out, "null");
    appendLiteral(out, ",\"text\":");
    appendString(out, cue.lines.size() == 1 ? cue.lines.front().text : cue.text());
    appendLiteral(out, ",\"words\":[");
    bool first = true;
    for (const CueLine &line : cue.lines) {
        for (const CueWord &word : line.words) {
            if (!first)
                out += ',';
            first = false;
            appendWord(out, word);
        }
    }
    appendLiteral(out, "]}");
}

} // namespace

QByteArray json_file(const Subtitles &subtitles)
{
    // Room for the whole file at once: growing a buffer of a hundred megabytes copies it each time.
    qint64 expected = 256;
    for (const Cue &cue : subtitles.cues) {
        expected += 160;
        for (const CueLine &line : cue.lines)
            expected += 2 * qint64(line.text.size()) + qint64(line.words.size()) * 64;
    }
    QByteArray out;
    out.reserve(int(std::min<qint64>(expected, std::numeric_limits<int>::max() / 2)));
    appendLiteral(out, "{\"version\":1,\"canvas\":{\"width\":");
    appendNumber(out, subtitles.canvas.width());
    appendLiteral(out, ",\"height\":");
    appendNumber(out, subtitles.canvas.height());
    appendLiteral(out, "},\"fps\":");
    // JSON has no NaN or infinity; the readers give the editor's default rather than those.
    out += std::isfinite(subtitles.fps) ? QByteArray::number(subtitles.fps, 'g', QLocale::FloatingPointShortest)
                                        : QByteArray("null");
    appendLiteral(out, ",\"tracks\":[");
    for (size_t i = 0; i < subtitles.tracks.size(); ++i) {
        const TextTrack &track = subtitles.tracks[i];
        if (i > 0)
            out += ',';
        appendLiteral(out, "{\"number\":");
        appendString(out, track.number);
        appendLiteral(out, ",\"kind\":");
        appendString(out, track.kind());
        appendLiteral(out, ",\"count\":");
        appendNumber(out, track.count());
        out += '}';
    }
    appendLiteral(out, "],\"cues\":[");
    for (size_t i = 0; i < subtitles.cues.size(); ++i) {
        if (i > 0)
            out += ',';
        out += '\n';
        appendCue(out, subtitles, subtitles.cues[i]);
    }
    appendLiteral(out, "\n]}\n");
    return out;
}
