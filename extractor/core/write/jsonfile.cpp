#include "jsonfile.h"

#include "hugepages.h"
#include "parallelparts.h"
#include "subtitletime.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

// Written by hand rather than through QJsonDocument: the benchmark's hundred thousand cues with
// their words would build a tree of millions of values first; this writes the file in one pass.

namespace {

// The file as it is written: a buffer sized once for the whole file, written through a pointer, so
// that the benchmark's two million words cost no bookkeeping of QByteArray's per piece.
class JsonOut
{
public:
    explicit JsonOut(qint64 expected) { grow(expected); }

    // Room for `n` more bytes, written from the pointer returned; advance() past what was written.
    char *room(qint64 n)
    {
        if (m_end - m_at < n)
            grow(n);
        return m_at;
    }
    void advance(char *to) { m_at = to; }
    void put(char c)
    {
        *room(1) = c;
        ++m_at;
    }
    void put(const char *bytes, qint64 n)
    {
        std::memcpy(room(n), bytes, size_t(n));
        m_at += n;
    }
    const char *data() const { return m_bytes.constData(); }
    qint64 size() const { return m_at - m_bytes.constData(); }
    QByteArray finish()
    {
        m_bytes.resize(int(size()));
        return std::move(m_bytes);
    }

private:
    void grow(qint64 n)
    {
        const qint64 used = m_at ? m_at - m_bytes.constData() : 0;
        const qint64 size = std::max<qint64>(2 * qint64(m_bytes.size()), used + n);
        if (size > std::numeric_limits<int>::max() - 64)
            qBadAlloc(); // a QByteArray holds no more; no draft comes near
        m_bytes.resize(int(size));
        // Timed words make a file of a hundred megabytes and more, written once from start to end.
        advise_huge_pages(m_bytes.data() + used, size_t(size - used));
        m_at = m_bytes.data() + used;
        m_end = m_bytes.data() + m_bytes.size();
    }

    QByteArray m_bytes;
    char *m_at = nullptr;
    char *m_end = nullptr;
};

// The text as a JSON string, encoded straight into `out`: two million words of the benchmark
// would otherwise each make a UTF-8 copy of their own first. A lone surrogate becomes U+FFFD, as
// QString::toUtf8() makes it.
void appendString(JsonOut &out, QStringView text)
{
    static const char kHex[] = "0123456789abcdef";
    const int size = text.size();
    const QChar *chars = text.data();
    char *o = out.room(2 + qint64(size) * 6); // the most any UTF-16 unit takes: "\u001f"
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
    out.advance(o);
}

// Two decimal digits at a time, for numbers of up to eight digits.
const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                      "8081828384858687888990919293949596979899";

// `value` (below 10^8) in exactly eight digits, leading zeros kept: two halves of four digits,
// each two pairs, without a loop.
char *writeEight(char *out, quint32 value)
{
    const quint32 high = value / 10'000;
    const quint32 low = value % 10'000;
    std::memcpy(out, kPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
    return out + 8;
}

// `value` (below 10^8) in as few digits as it takes, written from its last digit back.
char *writeShort(char *out, quint32 value)
{
    int count = 1;
    for (quint32 power = 10; count < 8 && value >= power; power *= 10)
        ++count;
    char *end = out + count;
    char *at = end;
    while (value >= 100) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10)
        std::memcpy(at - 2, kPairs + 2 * value, 2);
    else
        at[-1] = char('0' + value);
    return end;
}

// Two numbers a word, of eleven digits on a long timeline: in blocks of eight, two digits at a time,
// without a 64-bit division per digit.
void appendNumber(JsonOut &out, qint64 value)
{
    char *o = out.room(24);
    quint64 magnitude = quint64(value);
    if (value < 0) {
        *o++ = '-';
        magnitude = 0 - magnitude;
    }
    if (magnitude >= 10'000'000'000'000'000) {
        o = writeShort(o, quint32(magnitude / 10'000'000'000'000'000));
        o = writeEight(o, quint32(magnitude / 100'000'000 % 100'000'000));
        o = writeEight(o, quint32(magnitude % 100'000'000));
    } else if (magnitude >= 100'000'000) {
        o = writeShort(o, quint32(magnitude / 100'000'000));
        o = writeEight(o, quint32(magnitude % 100'000'000));
    } else {
        o = writeShort(o, quint32(magnitude));
    }
    out.advance(o);
}

// A literal without measuring it again on each of millions of calls.
template<int N> void appendLiteral(JsonOut &out, const char (&literal)[N])
{
    out.put(literal, N - 1);
}

void appendTime(JsonOut &out, qint64 time)
{
    char *text = out.room(kTimeLineCapacity + 2);
    *text = '"';
    char *end = write_timestamp(text + 1, time, ',');
    *end = '"';
    out.advance(end + 1);
}

void appendWord(JsonOut &out, const CueLine &line, const CueWord &word)
{
    appendLiteral(out, "{\"text\":");
    appendString(out, line.textOf(word));
    appendLiteral(out, ",\"start_us\":");
    appendNumber(out, word.time.start);
    appendLiteral(out, ",\"end_us\":");
    appendNumber(out, word.time.end);
    out.put('}');
}

void appendCue(JsonOut &out, const Subtitles &subtitles, const Cue &cue)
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
                out.put(',');
            first = false;
            appendWord(out, line, word);
        }
    }
    appendLiteral(out, "]}");
}

} // namespace

QByteArray json_file(const Subtitles &subtitles)
{
    // Room for the whole file at once: growing a buffer of a hundred megabytes copies it.
    qint64 expected = 256;
    for (const Cue &cue : subtitles.cues) {
        expected += 160;
        for (const CueLine &line : cue.lines)
            expected += 2 * qint64(line.text.size()) + qint64(line.words.size()) * 64;
    }
    JsonOut out(expected);
    appendLiteral(out, "{\"version\":1,\"canvas\":{\"width\":");
    appendNumber(out, subtitles.canvas.width());
    appendLiteral(out, ",\"height\":");
    appendNumber(out, subtitles.canvas.height());
    appendLiteral(out, "},\"fps\":");
    // JSON has no NaN or infinity; the readers give the editor's default rather than those.
    const QByteArray fps = std::isfinite(subtitles.fps)
        ? QByteArray::number(subtitles.fps, 'g', QLocale::FloatingPointShortest)
        : QByteArray("null");
    out.put(fps.constData(), fps.size());
    appendLiteral(out, ",\"tracks\":[");
    for (size_t i = 0; i < subtitles.tracks.size(); ++i) {
        const TextTrack &track = subtitles.tracks[i];
        if (i > 0)
            out.put(',');
        appendLiteral(out, "{\"number\":");
        appendString(out, track.number);
        appendLiteral(out, ",\"kind\":");
        appendString(out, track.kind());
        appendLiteral(out, ",\"count\":");
        appendNumber(out, track.count());
        out.put('}');
    }
    appendLiteral(out, "],\"cues\":[");
    // The cues' hundred megabytes on every core, each part into a buffer of its own, joined after.
    const size_t parts = part_count(subtitles.cues.size());
    std::vector<std::optional<JsonOut>> partOut(parts);
    run_in_parts(parts, subtitles.cues.size(), [&](size_t part, size_t first, size_t end) {
        JsonOut &into = part == 0 ? out : partOut[part].emplace(expected / qint64(parts));
        for (size_t i = first; i < end; ++i) {
            if (i > 0)
                into.put(',');
            into.put('\n');
            appendCue(into, subtitles, subtitles.cues[i]);
        }
    });
    for (size_t part = 1; part < parts; ++part) {
        out.put(partOut[part]->data(), partOut[part]->size());
        partOut[part].reset();
    }
    appendLiteral(out, "\n]}\n");
    return out.finish();
}
