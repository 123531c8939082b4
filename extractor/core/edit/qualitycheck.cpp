/*
 * Checks subtitles against reading limits and removes duplicate cues. check_profile_named looks a
 * name up case-insensitively among three fixed profiles. check_profile_for picks zh or en
 * depending on whether CJK characters outnumber letters and digits. check_subtitles makes one pass
 * over the cues, adds one finding per broken rule and ends with a summary line. merge_duplicates
 * uses the same text-and-times key as the duplicate finding.
 */
#include "qualitycheck.h"

#include "cuetext.h"
#include "subtitletime.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kShortest = 833'333;  // 5/6 s: shorter cannot be read
constexpr qint64 kLongest = 7'000'000; // longer stays after it is read

// Chinese text for the profile: CJK characters and the full-width punctuation written with them.
bool isCjk(QChar c)
{
    const ushort u = c.unicode();
    // Besides is_cjk, the halfwidth and fullwidth forms block (U+FF00–U+FFEF) and CJK symbols and
    // punctuation (U+3000–U+303F) count as Chinese.
    return is_cjk(c) || (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F);
}

// Characters as readers count them: whole characters (an emoji is two UTF-16 units), no line breaks.
int charactersIn(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Skipping the low half of each surrogate pair makes "a😀", three UTF-16 units, count as
        // two characters.
        if (text.at(i) == QLatin1Char('\n') || text.at(i).isLowSurrogate())
            continue;
        ++count;
    }
    return count;
}

QString figure(double value)
{
    // One decimal is shown only when needed: 3.0 gives "3" and 2.46 gives "2.5".
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

// The key of a cue's text and times, for duplicates.
QString duplicateKey(const Cue &cue)
{
    // The key is start and end, then the text, e.g. "1000000-2500000\nHello".
    return QString::number(cue.time.start) + QLatin1Char('-') + QString::number(cue.time.end) + QLatin1Char('\n')
        + cue.text();
}

} // namespace

const CheckProfile *check_profile_named(const QString &name)
{
    // A zero rate or line-count limit switches that test off in check_subtitles. The returned
    // pointer addresses this static array, so it stays valid for the program's life.
    static const CheckProfile profiles[] = {
        {QStringLiteral("zh"), 16, 9, 0},
        {QStringLiteral("en"), 42, 17, 0},
        {QStringLiteral("shorts"), 24, 0, 2},
    };
    for (const CheckProfile &profile : profiles) {
        if (profile.name.compare(name, Qt::CaseInsensitive) == 0)
            return &profile;
    }
    return nullptr;
}

const CheckProfile &check_profile_for(const Subtitles &subtitles)
{
    qint64 cjk = 0;
    qint64 letters = 0;
    for (const Cue &cue : subtitles.cues) {
        for (const CueLine &line : cue.lines) {
            for (const QChar c : line.text) {
                if (isCjk(c))
                    ++cjk;
                else if (c.isLetterOrNumber())
                    ++letters;
            }
        }
    }
    // A tie, including subtitles with no text, goes to en; both names are in the table, so the
    // dereference finds a profile.
    return *check_profile_named(cjk > letters ? QStringLiteral("zh") : QStringLiteral("en"));
}

QStringList check_subtitles(const Subtitles &subtitles, const CheckProfile &profile)
{
    QStringList findings;
    const std::vector<Cue> &cues = subtitles.cues;
    const auto trackOf = [&](const Cue &cue) {
        const int track = cue.lines.front().track;
        // A track index outside subtitles.tracks gives an empty number, and the finding then names
        // no track.
        return track >= 0 && size_t(track) < subtitles.tracks.size() ? subtitles.tracks[size_t(track)].number : QString();
    };
    const auto say = [&](size_t i, const QString &what) {
        const QString track = trackOf(cues[i]);
        findings.append(QStringLiteral("第 %1 条字幕（%2%3）：%4")
                            .arg(i + 1)
                            .arg(track.isEmpty() ? QString() : QStringLiteral("轨道 %1，").arg(track), timestamp_text(cues[i].time.start), what));
    };
    // The next cue of the same track, for gaps and overlaps.
    QHash<int, size_t> lastOfTrack;
    // Each entry is the index of the latest earlier cue whose first line has the same track:
    // tracks 0, 1, 0 give none, none, 0.
    std::vector<std::optional<size_t>> previousOfTrack(cues.size());
    for (size_t i = 0; i < cues.size(); ++i) {
        const int track = cues[i].lines.front().track;
        const auto last = lastOfTrack.constFind(track);
        if (last != lastOfTrack.constEnd())
            previousOfTrack[i] = *last;
        lastOfTrack.insert(track, i);
    }
    QHash<QString, size_t> seen;
    const qint64 twoFrames = 2 * subtitles.frame();
    for (size_t i = 0; i < cues.size(); ++i) {
        const Cue &cue = cues[i];
        const qint64 duration = cue.time.end - cue.time.start;
        int characters = 0;
        int lines = 0;
        for (const CueLine &line : cue.lines) {
            // Each newline-separated piece counts as its own line, both for the per-line limit and
            // for the line count.
            for (const QString &text : line.text.split(QLatin1Char('\n'))) {
                ++lines;
                const int count = charactersIn(text);
                characters += count;
                if (count > profile.charactersPerLine)
                    say(i, QStringLiteral("一行 %1 个字，超过 %2").arg(count).arg(profile.charactersPerLine));
            }
        }
        if (profile.lines > 0 && lines > profile.lines)
            say(i, QStringLiteral("%1 行，超过 %2 行").arg(lines).arg(profile.lines));
        if (profile.charactersPerSecond > 0 && duration > 0) {
            // Characters per second come from microseconds: 20 characters over 2,000,000 µs gives
            // 10. A zero or negative duration skips the rate but is still reported as too short.
            const double perSecond = characters * 1e6 / double(duration);
            if (perSecond > profile.charactersPerSecond)
                say(i, QStringLiteral("每秒 %1 个字，超过 %2").arg(figure(perSecond), figure(profile.charactersPerSecond)));
        }
        if (duration < kShortest)
            say(i, QStringLiteral("只显示 %1 秒，少于 5/6 秒").arg(figure(duration / 1e6)));
        else if (duration > kLongest)
            say(i, QStringLiteral("显示 %1 秒，超过 7 秒").arg(figure(duration / 1e6)));
        if (previousOfTrack[i]) {
            const size_t previous = *previousOfTrack[i];
            const Cue &before = cues[previous];
            const qint64 gap = cue.time.start - before.time.end;
            // Cues that touch, with a gap of exactly zero, give no finding.
            if (gap < 0)
                say(i, QStringLiteral("与同一轨道的第 %1 条字幕重叠 %2 秒").arg(previous + 1).arg(figure(-gap / 1e6)));
            else if (gap > 0 && gap < twoFrames)
                say(i, QStringLiteral("与同一轨道的前一条字幕只隔 %1 毫秒，少于两帧（%2 毫秒）").arg(gap / 1000).arg(twoFrames / 1000));
        }
        const QString key = duplicateKey(cue);
        const auto earlier = seen.constFind(key);
        // Each repeat is reported against the first cue with that key, since only that cue is
        // stored in seen.
        if (earlier != seen.constEnd())
            say(i, QStringLiteral("与第 %1 条字幕的文字和时间完全相同，播放器只会显示一条").arg(*earlier + 1));
        else
            seen.insert(key, i);
    }
    // The count covers only the findings before this line, and this line always ends the list,
    // even when no cue breaks a rule.
    findings.append(QStringLiteral("检查：%1 条字幕，%2 处问题").arg(cues.size()).arg(findings.size()));
    return findings;
}

void merge_duplicates(Subtitles &subtitles)
{
    QHash<QString, bool> seen;
    std::vector<Cue> kept;
    kept.reserve(subtitles.cues.size());
    for (Cue &cue : subtitles.cues) {
        const QString key = duplicateKey(cue);
        // The first cue of each key is kept, and the order of the kept cues is unchanged.
        if (seen.contains(key))
            continue;
        seen.insert(key, true);
        kept.push_back(std::move(cue));
    }
    subtitles.cues = std::move(kept);
}
