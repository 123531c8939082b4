/*
 * Edits on subtitle entries: dropping a closing punctuation mark, reading a user's time offset,
 * moving entries by that offset, and joining two tracks into bilingual cues. None of them keeps
 * state; parse_offset yields the microseconds that shifted_entries adds to both ends of each
 * entry.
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
    // The 1e17 bound keeps llround well inside qint64, and text that does not parse, infinities
    // and NaN are refused as well.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e17)
        return std::nullopt;
    return qint64(std::llround(value));
}

QString shownTime(qint64 time)
{
    char buffer[kTimeLineCapacity];
    // The sign is written apart from the timestamp of the absolute value, so a negative time shows
    // as "-" followed by the usual form.
    const char *end = write_timestamp(buffer, std::abs(time));
    return (time < 0 ? QStringLiteral("-") : QString()) + QString::fromLatin1(buffer, int(end - buffer));
}

} // namespace

QString without_end_punctuation(const QString &text)
{
    int end = text.size();
    // Trailing whitespace is looked past and dropped together with the mark, so "你好。 " becomes
    // "你好"; text without a mark comes back unchanged, spaces included.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end < 2 || !isEndPunctuation(text.at(end - 1)))
        return text;
    // "..." is an ellipsis, not a sentence's end.
    if (text.at(end - 1) == QLatin1Char('.') && text.at(end - 2) == QLatin1Char('.'))
        return text;
    return text.left(end - 1);
}

std::optional<qint64> parse_offset(const QString &text)
{
    static const QRegularExpression seconds(QStringLiteral("^([+-]?\\d+(?:\\.\\d+)?)(s|ms)?$"));
    static const QRegularExpression clock(
        QStringLiteral("^([+-]?)(\\d{1,3}):([0-5]\\d):([0-5]\\d)(?:[,.](\\d{1,6}))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch plain = seconds.match(trimmed);
    if (plain.hasMatch())
        return scaled(plain.captured(1), plain.captured(2) == QLatin1String("ms") ? 1e3 : 1e6);
    const QRegularExpressionMatch time = clock.match(trimmed);
    if (!time.hasMatch())
        return std::nullopt;
    const QString fraction = time.captured(5).leftJustified(6, QLatin1Char('0'));
    // Worked example: "-0:01:02.5" pads the fraction to 500000, then gives ((0*60+1)*60+2)*1000000
    // + 500000 = 62500000, which is then negated; a missing fraction pads to zero.
    const qint64 magnitude = ((time.captured(2).toLongLong() * 60 + time.captured(3).toLongLong()) * 60
                              + time.captured(4).toLongLong())
            * 1'000'000
        + fraction.toLongLong();
    return time.captured(1) == QLatin1String("-") ? -magnitude : magnitude;
}

std::vector<SubtitleEntry> shifted_entries(std::vector<SubtitleEntry> entries, qint64 offset, BeforeZero beforeZero)
{
    std::vector<SubtitleEntry> kept;
    kept.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SubtitleEntry &entry = entries[i];
        entry.time.start += offset;
        entry.time.end += offset;
        if (entry.time.start < 0) {
            if (beforeZero == BeforeZero::Refuse) {
                // The number shown is the entry's 1-based position in the input, so entries
                // dropped earlier still count.
                throw ExtractionError(
                    QStringLiteral("第 %1 条字幕“%2”移动后从 %3 开始，早于视频开头；可以选择截掉视频开头之前的部分")
                        .arg(i + 1)
                        .arg(entry.text.section(QLatin1Char('\n'), 0, 0), shownTime(entry.time.start)));
            }
            // Otherwise an entry that now ends at or before zero is dropped, and one that
            // straddles zero is moved to start at zero: an offset of -2 s drops 1–1.5 s and turns
            // 1–4 s into 0–2 s.
            if (entry.time.end <= 0)
                continue;
            entry.time.start = 0;
        }
        kept.push_back(std::move(entry));
    }
    return kept;
}

std::vector<SubtitleEntry> bilingual_entries(std::vector<SubtitleEntry> entries, int firstTrack, int secondTrack,
                                             qint64 tolerance)
{
    // lower_bound below needs these indices in start order, which holds when the second track's
    // entries come sorted by start.
    std::vector<size_t> seconds; // the second track's cues, by start
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].track == secondTrack)
            seconds.push_back(i);
    }
    std::vector<bool> merged(entries.size(), false);
    for (SubtitleEntry &entry : entries) {
        if (entry.track != firstTrack)
            continue;
        // The partners in reach start within the tolerance; the nearest free one wins.
        auto candidate = std::lower_bound(seconds.begin(), seconds.end(), entry.time.start - tolerance,
                                          [&](size_t index, qint64 start) { return entries[index].time.start < start; });
        size_t partner = entries.size();
        // This starts one above the tolerance, so any cue in reach beats it; a partner must also
        // end within the tolerance and not be taken yet, and on a tie the earlier cue stays.
        qint64 nearest = tolerance + 1;
        for (; candidate != seconds.end() && entries[*candidate].time.start <= entry.time.start + tolerance; ++candidate) {
            const SubtitleEntry &other = entries[*candidate];
            const qint64 distance = std::abs(other.time.start - entry.time.start);
            if (!merged[*candidate] && std::abs(other.time.end - entry.time.end) <= tolerance && distance < nearest) {
                partner = *candidate;
                nearest = distance;
            }
        }
        // With a 100 ms tolerance, a 1.00–3.00 s cue facing free cues at 0.95–3.02 s and 1.08–3.00
        // s takes the first one, which is 50 ms away.
        if (partner == entries.size())
            continue;
        merged[partner] = true;
        // This points just past the line feed added below, where the partner's text begins.
        entry.partnerAt = entry.text.size() + 1;
        entry.partnerTrack = entries[partner].track;
        entry.partnerLook = entries[partner].look;
        entry.text += QLatin1Char('\n') + entries[partner].text;
    }
    // Partners absorbed into a first-track cue are left out; unpaired second-track cues keep their
    // place.
    std::vector<SubtitleEntry> result;
    result.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!merged[i])
            result.push_back(std::move(entries[i]));
    }
    return result;
}
