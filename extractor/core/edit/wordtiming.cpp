#include "wordtiming.h"

#include "cuetext.h"
#include "wordmatching.h"

#include <QStringList>

#include <algorithm>

namespace {

// A word of its own: a CJK character, or a character outside the basic plane such as an emoji.
bool isCjk(QChar c)
{
    return is_cjk(c) || c.isSurrogate();
}

// The words of `text`, each with the white space after it, so that joined they spell the text: a
// CJK character is a word of its own, other text splits after spaces. Each word is cut from the
// text once: a draft has a word for every character of its captions.
QStringList wordsOf(const QString &text)
{
    QStringList words;
    int start = 0;           // of the word being read
    bool content = false;    // it holds more than white space
    bool endsInSpace = false;
    const auto cut = [&](int end) {
        words.append(text.mid(start, end - start));
        start = end;
        content = false;
        endsInSpace = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool cjk = isCjk(c);
        const bool space = c.isSpace();
        if (cjk && content)
            cut(i);
        if (!space && i > start && endsInSpace)
            cut(i);
        endsInSpace = space;
        content = content || !space;
        if (cjk && !c.isHighSurrogate())
            cut(i + 1);
    }
    if (start < text.size()) {
        // White space at the end belongs to the last word.
        if (!content && !words.isEmpty())
            words.back() += text.mid(start);
        else
            words.append(text.mid(start));
    }
    return words;
}

// The letters of a word that take time to say: all but its white space, which lies at its ends.
int spokenLength(const QString &word)
{
    int length = 0;
    for (const QChar c : word)
        length += c.isSpace() ? 0 : 1;
    return std::max(1, length);
}

// `time` shared out over `words` (from `first` up to `end`) by their length without white space.
void spread(const QStringList &words, int first, int end, SubtitleTiming time, std::vector<CueWord> &timed)
{
    qint64 total = 0;
    for (int i = first; i < end; ++i)
        total += spokenLength(words[i]);
    qint64 done = 0;
    for (int i = first; i < end; ++i) {
        const qint64 start = time.start + scale_time(time.end - time.start, done, std::max<qint64>(total, 1));
        done += spokenLength(words[i]);
        const qint64 stop = time.start + scale_time(time.end - time.start, done, std::max<qint64>(total, 1));
        timed[size_t(i)] = {words[i], {start, stop}};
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
std::vector<CueWord> timedBySpeech(const QStringList &words, std::vector<std::optional<SubtitleTiming>> times,
                                   SubtitleTiming cue)
{
    fitToCue(times, cue);
    std::vector<CueWord> timed(size_t(words.size()));
    qint64 previousEnd = cue.start;
    for (int i = 0; i < words.size();) {
        if (times[size_t(i)]) {
            // Speech that overlaps the word before waits for it, so that times never go back.
            const qint64 start = std::max(times[size_t(i)]->start, previousEnd);
            previousEnd = std::max(times[size_t(i)]->end, start);
            timed[size_t(i)] = {words[i], {start, previousEnd}};
            ++i;
            continue;
        }
        int end = i;
        while (end < words.size() && !times[size_t(end)])
            ++end;
        const qint64 next = end < words.size() ? times[size_t(end)]->start : cue.end;
        spread(words, i, end, {previousEnd, std::max(next, previousEnd)}, timed);
        previousEnd = timed[size_t(end - 1)].time.end;
        i = end;
    }
    return timed;
}

} // namespace

int time_words(Subtitles &subtitles)
{
    int spreadLines = 0;
    // Enough for hours of captions; past it a hostile draft's lines are spread, not compared.
    qint64 budget = 64'000'000;
    for (Cue &cue : subtitles.cues) {
        for (CueLine &line : cue.lines) {
            const QStringList words = wordsOf(line.text);
            std::vector<std::optional<SubtitleTiming>> times;
            if (!line.spoken.empty())
                times = spoken_times(words, line.spoken, budget);
            if (!times.empty()) {
                line.words = timedBySpeech(words, std::move(times), cue.time);
                continue;
            }
            line.words.assign(size_t(words.size()), CueWord());
            spread(words, 0, words.size(), cue.time, line.words);
            ++spreadLines;
        }
    }
    return spreadLines;
}
