#include "wordtiming.h"

#include "cuetext.h"
#include "parallelparts.h"
#include "wordmatching.h"

#include <algorithm>
#include <numeric>

namespace {

// A word of its own: a CJK character, or a character outside the basic plane such as an emoji.
bool isCjk(QChar c)
{
    return is_cjk(c) || c.isSurrogate();
}

// White space, told without Unicode's tables for the CJK characters most captions are made of:
// none of them is.
bool isSpace(QChar c)
{
    return !isCjk(c) && c.isSpace();
}

// The words of `text`, each with the white space after it, so that joined they spell the text: a
// CJK character is a word of its own, other text splits after spaces. Untimed yet.
std::vector<CueWord> wordsOf(const QString &text)
{
    std::vector<CueWord> words;
    words.reserve(size_t(text.size())); // CJK text has a word per character
    int start = 0;           // of the word being read
    bool content = false;    // it holds more than white space
    bool endsInSpace = false;
    const auto cut = [&](int end) {
        words.push_back({start, end - start, {}});
        start = end;
        content = false;
        endsInSpace = false;
    };
    const QChar *chars = text.constData();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = chars[i];
        const bool cjk = isCjk(c);
        const bool space = isSpace(c);
        if (cjk && content)
            cut(i);
        if (!space && i > start && endsInSpace)
            cut(i);
        endsInSpace = space;
        content = content || !space;
        if (cjk && !c.isHighSurrogate())
            cut(i + 1);
    }
    if (start < size) {
        // White space at the end belongs to the last word.
        if (!content && !words.empty())
            words.back().length += size - start;
        else
            words.push_back({start, size - start, {}});
    }
    return words;
}

// The letters of a word that take time to say: all but its white space, which lies at its ends.
int spokenLength(const QString &text, const CueWord &word)
{
    int length = 0;
    const QChar *chars = text.constData() + word.from;
    for (int i = 0; i < word.length; ++i)
        length += isSpace(chars[i]) ? 0 : 1;
    return std::max(1, length);
}

// `time` shared out over `words` (from `first` up to `end`) by their length without white space.
// The words' times hold their lengths until they are timed, so that each is measured once.
void spread(const QString &text, std::vector<CueWord> &words, size_t first, size_t end, SubtitleTiming time)
{
    qint64 total = 0;
    for (size_t i = first; i < end; ++i) {
        words[i].time.end = spokenLength(text, words[i]);
        total += words[i].time.end;
    }
    total = std::max<qint64>(total, 1);
    const qint64 length = time.end - time.start;
    qint64 done = 0;
    qint64 start = time.start;
    for (size_t i = first; i < end; ++i) {
        done += words[i].time.end;
        const qint64 stop = time.start + scale_time(length, done, total);
        words[i].time = {start, stop};
        start = stop;
    }
}

// The draft's times of the matched words on the timeline, inside `cue`. Times that start inside
// the cue's length are taken as relative to its start, as newer editors keep them; others (older
// editors keep the place in the recording) are moved so that the first matched word starts with
// the cue. A run that still ends past the cue is squeezed to fit it rather than cut, so that the
// last words keep a time of their own.
void fitToCue(std::vector<std::optional<SubtitleTiming>> &times, SubtitleTiming cue)
{
    const qint64 length = std::max<qint64>(cue.end - cue.start, 0);
    qint64 first = -1;
    qint64 last = 0;
    for (const std::optional<SubtitleTiming> &time : times) {
        if (!time)
            continue;
        if (first < 0)
            first = time->start;
        last = std::max(last, time->end);
    }
    const qint64 origin = first < length ? 0 : first;
    const qint64 span = last - origin;
    const auto place = [&](qint64 time) {
        const qint64 since = std::max<qint64>(time - origin, 0);
        return std::min(cue.start + (span > length ? scale_time(since, length, span) : since), cue.end);
    };
    for (std::optional<SubtitleTiming> &time : times) {
        if (time)
            time = SubtitleTiming{place(time->start), place(time->end)};
    }
}

// The line's words timed by the speech where `times` has them; the words between take the time
// between their neighbours, in proportion to their length.
void timeBySpeech(const QString &text, std::vector<CueWord> &words, std::vector<std::optional<SubtitleTiming>> times,
                  SubtitleTiming cue)
{
    fitToCue(times, cue);
    qint64 previousEnd = cue.start;
    for (size_t i = 0; i < words.size();) {
        if (times[i]) {
            // Speech that overlaps the word before waits for it, so that times never go back.
            const qint64 start = std::max(times[i]->start, previousEnd);
            previousEnd = std::max(times[i]->end, start);
            words[i].time = {start, previousEnd};
            ++i;
            continue;
        }
        size_t end = i;
        while (end < words.size() && !times[end])
            ++end;
        const qint64 next = end < words.size() ? times[end]->start : cue.end;
        spread(text, words, i, end, {previousEnd, std::max(next, previousEnd)});
        previousEnd = words[end - 1].time.end;
        i = end;
    }
}

} // namespace

int time_words(Subtitles &subtitles)
{
    // Enough for hours of captions; past it a hostile draft's lines are spread, not compared.
    constexpr qint64 kBudget = 64'000'000;
    // Times `line` of `cue` from `budget`; whether its time was spread.
    const auto timeLine = [](const Cue &cue, CueLine &line, qint64 &budget) {
        line.words = wordsOf(line.text);
        std::vector<std::optional<SubtitleTiming>> times;
        if (!line.spoken.empty())
            times = spoken_times(line.text, line.words, line.spoken, budget);
        if (!times.empty()) {
            timeBySpeech(line.text, line.words, std::move(times), cue.time);
            return false;
        }
        spread(line.text, line.words, 0, line.words.size(), cue.time);
        return true;
    };

    // A line's comparison takes at most (letters + 1) × (spoken words + 1) from the budget. Where
    // all of them together cannot exhaust it, no line depends on those before it, and lines are
    // timed on every core; a draft that could is timed in order, so that the same lines are
    // compared on any machine.
    qint64 most = 0;
    for (const Cue &cue : subtitles.cues) {
        for (const CueLine &line : cue.lines) {
            if (!line.spoken.empty() && most <= kBudget)
                most += (qint64(line.text.size()) + 1) * (qint64(line.spoken.size()) + 1);
        }
    }
    if (most > kBudget) {
        int spreadLines = 0;
        qint64 budget = kBudget;
        for (Cue &cue : subtitles.cues) {
            for (CueLine &line : cue.lines)
                spreadLines += timeLine(cue, line, budget) ? 1 : 0;
        }
        return spreadLines;
    }
    const size_t parts = part_count(subtitles.cues.size());
    std::vector<int> spreadLines(parts, 0);
    run_in_parts(parts, subtitles.cues.size(), [&](size_t part, size_t first, size_t end) {
        qint64 budget = kBudget;
        for (size_t i = first; i < end; ++i) {
            for (CueLine &line : subtitles.cues[i].lines)
                spreadLines[part] += timeLine(subtitles.cues[i], line, budget) ? 1 : 0;
        }
    });
    return std::accumulate(spreadLines.begin(), spreadLines.end(), 0);
}
