#include "wordmatching.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Past this many cells a line's comparison would cost more than the words are worth; such a line
// is spread like one without spoken words.
constexpr size_t kMostCells = 2'000'000;
// The most words on either side of one matched run: more is no spelling of the same speech.
constexpr int kLongestRun = 16;

// What is compared of a word: its letters, folded, without white space or punctuation.
QString keyOf(QStringView word)
{
    QString key;
    for (const QChar c : word.toString().normalized(QString::NormalizationForm_C)) {
        if (!c.isSpace() && !c.isPunct())
            key += c.toCaseFolded();
    }
    return key;
}

class Matcher
{
public:
    Matcher(const QString &text, const std::vector<CueWord> &words, const std::vector<SpokenWord> &spoken)
    {
        for (const CueWord &word : words)
            m_words.push_back(keyOf(QStringView(text).mid(word.from, word.length)));
        for (const SpokenWord &word : spoken) {
            QString key = keyOf(word.text);
            // The draft's " " entries between words carry no speech of their own.
            if (key.isEmpty())
                continue;
            m_spoken.push_back(std::move(key));
            m_times.push_back(word.time);
        }
        m_columns = m_spoken.size() + 1;
    }

    std::vector<std::optional<SubtitleTiming>> times(qint64 &budget)
    {
        const size_t cells = (m_words.size() + 1) * m_columns;
        if (m_spoken.empty() || cells > kMostCells || qint64(cells) > budget)
            return {};
        budget -= qint64(cells);
        m_best.assign(cells, 0);
        for (size_t a = m_words.size(); a-- > 0;) {
            for (size_t b = m_spoken.size(); b-- > 0;) {
                int best = std::max(bestAt(a + 1, b), bestAt(a, b + 1));
                forEachRun(a, b, [&](size_t wordEnd, size_t spokenEnd, int length) {
                    best = std::max(best, length + bestAt(wordEnd, spokenEnd));
                    return false;
                });
                m_best[a * m_columns + b] = best;
            }
        }
        int letters = 0;
        for (const QString &key : m_words)
            letters += key.size();
        if (m_best[0] == 0 || m_best[0] * 2 < letters)
            return {};
        return followBest();
    }

private:
    int bestAt(size_t a, size_t b) const
    {
        return a < m_words.size() && b < m_spoken.size() ? m_best[a * m_columns + b] : 0;
    }

    // Calls `run(wordEnd, spokenEnd, length)` for every run of shown words from `a` spelling the
    // same `length` characters as a run of spoken words from `b`, shortest first, until it
    // returns true.
    template<typename Run>
    void forEachRun(size_t a, size_t b, Run run) const
    {
        if (m_words[a].isEmpty())
            return;
        size_t word = a;
        size_t spoken = b;
        int inWord = 0;
        int inSpoken = 0;
        int length = 0;
        while (m_words[word][inWord] == m_spoken[spoken][inSpoken]) {
            ++length;
            const bool wordDone = ++inWord == m_words[word].size();
            const bool spokenDone = ++inSpoken == m_spoken[spoken].size();
            if (wordDone && spokenDone && run(word + 1, spoken + 1, length))
                return;
            if (wordDone) {
                ++word;
                inWord = 0;
                if (word == m_words.size() || m_words[word].isEmpty() || int(word - a) >= kLongestRun)
                    return;
            }
            if (spokenDone) {
                ++spoken;
                inSpoken = 0;
                if (spoken == m_spoken.size() || int(spoken - b) >= kLongestRun)
                    return;
            }
        }
    }

    // The runs of the best matching, from the first words on, and the times they give. Of equal
    // matchings the one closest together is taken: the first run as late in the list as the best
    // allows, each next one as early, so that a word said twice in a shared list is taken where
    // the line's other words were said.
    std::vector<std::optional<SubtitleTiming>> followBest() const
    {
        std::vector<std::optional<SubtitleTiming>> times(m_words.size());
        size_t a = 0;
        size_t b = 0;
        bool started = false;
        while (a < m_words.size() && b < m_spoken.size()) {
            const int best = bestAt(a, b);
            if (best == 0)
                break;
            if (!started && bestAt(a, b + 1) == best) {
                ++b;
                continue;
            }
            bool matched = false;
            forEachRun(a, b, [&](size_t wordEnd, size_t spokenEnd, int length) {
                if (length + bestAt(wordEnd, spokenEnd) != best)
                    return false;
                timeRun(a, wordEnd, b, spokenEnd, times);
                a = wordEnd;
                b = spokenEnd;
                matched = started = true;
                return true;
            });
            if (matched)
                continue;
            if (bestAt(a, b + 1) == best)
                ++b;
            else
                ++a;
        }
        return times;
    }

    // The time at letter `letter` of the spoken run from `b`: inside a spoken word, its share of
    // that word's time. `ending` takes a letter on a boundary as the end of the word before.
    qint64 timeAt(size_t b, size_t spokenEnd, int letter, bool ending) const
    {
        for (size_t spoken = b; spoken < spokenEnd; ++spoken) {
            const int size = m_spoken[spoken].size();
            if (letter < size || (ending && letter == size) || spoken + 1 == spokenEnd) {
                const SubtitleTiming time = m_times[spoken];
                return time.start + scale_time(time.end - time.start, std::min(letter, size), size);
            }
            letter -= size;
        }
        return 0;
    }

    void timeRun(size_t a, size_t wordEnd, size_t b, size_t spokenEnd,
                 std::vector<std::optional<SubtitleTiming>> &times) const
    {
        int letter = 0;
        for (size_t word = a; word < wordEnd; ++word) {
            const int next = letter + m_words[word].size();
            times[word] = SubtitleTiming{timeAt(b, spokenEnd, letter, false), timeAt(b, spokenEnd, next, true)};
            letter = next;
        }
    }

    std::vector<QString> m_words;
    std::vector<QString> m_spoken;
    std::vector<SubtitleTiming> m_times; // by spoken key
    size_t m_columns = 0;
    std::vector<int> m_best; // the most letters matched from (shown word, spoken word) on
};

} // namespace

std::vector<std::optional<SubtitleTiming>> spoken_times(const QString &text, const std::vector<CueWord> &words,
                                                        const std::vector<SpokenWord> &spoken, qint64 &budget)
{
    return Matcher(text, words, spoken).times(budget);
}

qint64 scale_time(qint64 value, qint64 numerator, qint64 denominator)
{
    if (numerator == 0 || std::abs(value) <= std::numeric_limits<qint64>::max() / numerator)
        return value * numerator / denominator;
    // Only a hostile draft gets here; a near time is as good as any.
    return qint64(static_cast<long double>(value) * numerator / denominator);
}
