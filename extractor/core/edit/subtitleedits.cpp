/*
 * Edits a read Subtitles in place. parse_offset turns user text into microseconds for shift_cues,
 * and offset_too_large reuses the same seconds pattern to tell a number too large to use from text
 * that is no offset at all. shift_cues and pair_bilingual both compact the cue vector in one pass
 * with a write index, so cues that are kept stay in their order.
 */
#include "subtitleedits.h"

#include "extractionerror.h"
#include "subtitletime.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

bool isEndPunctuation(QChar c)
{
    return c == QChar(0xFF0C) || c == QChar(0x3002) || c == QChar(0x3001) || c == QLatin1Char(',')
        || c == QLatin1Char('.');
}

// Microseconds of a decimal text such as "1.5" times `unit`, or nothing when it does not fit.
std::optional<qint64> scaled(const QString &number, double unit)
{
    bool ok = false;
    const double value = number.toDouble(&ok) * unit;
    // The 1e17 µs cap keeps llround inside qint64, whose maximum is about 9.2e18; "200000000000"
    // seconds is 2e17 µs and is refused.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e17)
        return std::nullopt;
    return qint64(std::llround(value));
}

// An offset in seconds or milliseconds: "-1.5", "2s", "250ms".
const QRegularExpression &secondsForm()
{
    static const QRegularExpression seconds(QStringLiteral("^([+-]?\\d+(?:\\.\\d+)?)(s|ms)?$"));
    return seconds;
}

} // namespace

bool offset_too_large(const QString &text)
{
    // Only the seconds form can be too large: a clock time has at most three hour digits, so it
    // always fits.
    return !parse_offset(text) && secondsForm().match(text.trimmed()).hasMatch();
}

QString without_end_punctuation(const QString &text)
{
    int end = text.size();
    // Trailing spaces are skipped before the mark is looked for, and left(end - 1) drops them
    // along with it.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    // end < 2 keeps a text that is only the mark, with or without spaces after it.
    if (end < 2 || !isEndPunctuation(text.at(end - 1)))
        return text;
    // "..." is an ellipsis, not a sentence's end.
    if (text.at(end - 1) == QLatin1Char('.') && text.at(end - 2) == QLatin1Char('.'))
        return text;
    return text.left(end - 1);
}

std::optional<qint64> parse_offset(const QString &text)
{
    const QRegularExpression &seconds = secondsForm();
    static const QRegularExpression clock(
        QStringLiteral("^([+-]?)(\\d{1,3}):([0-5]\\d):([0-5]\\d)(?:[,.](\\d{1,6}))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch plain = seconds.match(trimmed);
    if (plain.hasMatch())
        return scaled(plain.captured(1), plain.captured(2) == QLatin1String("ms") ? 1e3 : 1e6);
    const QRegularExpressionMatch time = clock.match(trimmed);
    if (!time.hasMatch())
        return std::nullopt;
    // The fraction is padded on the right to six digits: ".5" becomes 500000, not 5.
    const QString fraction = time.captured(5).leftJustified(6, QLatin1Char('0'));
    // For "-0:01:30.5": (0 × 60 + 1) × 60 + 30 = 90 s, which is 90,000,000 µs, plus 500,000,
    // giving 90,500,000, then negated.
    const qint64 magnitude = ((time.captured(2).toLongLong() * 60 + time.captured(3).toLongLong()) * 60
                              + time.captured(4).toLongLong())
            * 1'000'000
        + fraction.toLongLong();
    return time.captured(1) == QLatin1String("-") ? -magnitude : magnitude;
}

void strip_end_punctuation(Subtitles &subtitles)
{
    for (Cue &cue : subtitles.cues) {
        for (CueLine &line : cue.lines)
            line.text = without_end_punctuation(line.text);
    }
    for (QString &text : subtitles.extraTexts)
        text = without_end_punctuation(text);
}

void shift_cues(Subtitles &subtitles, qint64 offset, BeforeZero beforeZero)
{
    std::vector<Cue> &cues = subtitles.cues;
    size_t kept = 0;
    for (size_t i = 0; i < cues.size(); ++i) {
        Cue &cue = cues[i];
        cue.time.start += offset;
        cue.time.end += offset;
        // Both ends have already moved, so a clipped cue keeps its shifted end and loses only the
        // part before 0.
        if (cue.time.start < 0) {
            if (beforeZero == BeforeZero::Refuse) {
                throw ExtractionError(
                    QStringLiteral("第 %1 条字幕“%2”移动后从 %3 开始，早于视频开头；可以选择截掉视频开头之前的部分")
                        .arg(i + 1)
                        .arg(cue.lines.front().text.section(QLatin1Char('\n'), 0, 0), timestamp_text(cue.time.start)));
            }
            // What is left must last to the first millisecond, or every file would show it from
            // 00:00:00,000 to 00:00:00,000.
            if (cue.time.end < 1'000)
                continue;
            // Places of moving texts are timed from their subtitle's start, which moves on.
            for (const CueLine &line : cue.lines) {
                // The keys are shifted by the negative start before the start becomes 0, so they
                // keep their moment. With a start of -2,000,000 µs, a key at 3,000,000 µs becomes
                // 1,000,000 µs, which falls at the same point from the new start of 0.
                if (line.look >= 0) {
                    for (PlaceKey &key : subtitles.looks[size_t(line.look)].moves)
                        key.time += cue.time.start;
                }
            }
            cue.time.start = 0;
        }
        // A cue dropped by the continue above is not counted in kept, so later cues move down over
        // it.
        if (kept != i)
            cues[kept] = std::move(cue);
        ++kept;
    }
    cues.erase(cues.begin() + std::ptrdiff_t(kept), cues.end());
}

int track_index(const Subtitles &subtitles, const QString &number)
{
    for (size_t i = 0; i < subtitles.tracks.size(); ++i) {
        if (subtitles.tracks[i].number == number)
            return int(i);
    }
    return -1;
}

void pair_bilingual(Subtitles &subtitles, int firstTrack, int secondTrack)
{
    std::vector<Cue> &cues = subtitles.cues;
    // Starts and ends pair within one frame of each other.
    const qint64 tolerance = subtitles.frame();
    const auto trackOf = [&](size_t i) { return cues[i].lines.front().track; };
    // lower_bound over this list assumes the cues are ordered by start.
    std::vector<size_t> seconds; // the second track's cues, by start
    for (size_t i = 0; i < cues.size(); ++i) {
        if (trackOf(i) == secondTrack)
            seconds.push_back(i);
    }
    std::vector<bool> merged(cues.size(), false);
    for (size_t i = 0; i < cues.size(); ++i) {
        Cue &cue = cues[i];
        if (merged[i] || trackOf(i) != firstTrack) // a merged cue has given its lines away
            continue;
        // The partners in reach start within the tolerance; the nearest free one wins.
        auto candidate = std::lower_bound(seconds.begin(), seconds.end(), cue.time.start - tolerance,
                                          [&](size_t index, qint64 start) { return cues[index].time.start < start; });
        size_t partner = cues.size();
        // nearest starts just past the tolerance, so any candidate in reach beats it, and the
        // strict comparison below keeps the earlier of two equally near candidates.
        qint64 nearest = tolerance + 1;
        for (; candidate != seconds.end() && cues[*candidate].time.start <= cue.time.start + tolerance; ++candidate) {
            const Cue &other = cues[*candidate];
            const qint64 distance = std::abs(other.time.start - cue.time.start);
            // With a 40,000 µs frame, a cue at 1,000,000–3,000,000 pairs with one at
            // 1,030,000–2,980,000, but not with one ending at 3,050,000.
            if (!merged[*candidate] && std::abs(other.time.end - cue.time.end) <= tolerance && distance < nearest) {
                partner = *candidate;
                nearest = distance;
            }
        }
        if (partner == cues.size())
            continue;
        // Marking the partner means no later first-track cue can take it, and the pass below drops
        // its now lineless cue.
        merged[partner] = true;
        for (CueLine &line : cues[partner].lines)
            cue.lines.push_back(std::move(line));
    }
    size_t kept = 0;
    // Only the partners are dropped; first-track cues that took their lines stay in place.
    for (size_t i = 0; i < cues.size(); ++i) {
        if (merged[i])
            continue;
        if (kept != i)
            cues[kept] = std::move(cues[i]);
        ++kept;
    }
    cues.erase(cues.begin() + std::ptrdiff_t(kept), cues.end());
}
