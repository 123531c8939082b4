#include "wordtiming.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isCjk(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3040 && u <= 0x30FF)
        || (u >= 0xAC00 && u <= 0xD7AF) || c.isSurrogate();
}

// The words of `text`, each with the white space after it, so that joined they spell the text: a
// CJK character is a word of its own, other text splits after spaces.
QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (isCjk(c) && !word.trimmed().isEmpty()) {
            words.append(word);
            word.clear();
        }
        if (!c.isSpace() && !word.isEmpty() && word.back().isSpace()) {
            words.append(word);
            word.clear();
        }
        word += c;
        if (isCjk(c) && !c.isHighSurrogate()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty()) {
        if (word.trimmed().isEmpty() && !words.isEmpty())
            words.back() += word;
        else
            words.append(word);
    }
    return words;
}

// The cue's time shared out over the words by their length, without white space.
std::vector<CueWord> spread(const QStringList &words, SubtitleTiming time)
{
    qint64 total = 0;
    for (const QString &word : words)
        total += std::max(1, word.trimmed().size());
    std::vector<CueWord> timed;
    qint64 done = 0;
    for (const QString &word : words) {
        const qint64 start = time.start + (time.end - time.start) * done / std::max<qint64>(total, 1);
        done += std::max(1, word.trimmed().size());
        const qint64 end = time.start + (time.end - time.start) * done / std::max<qint64>(total, 1);
        timed.push_back({word, {start, end}});
    }
    return timed;
}

} // namespace

int time_words(Subtitles &subtitles)
{
    int spreadLines = 0;
    for (Cue &cue : subtitles.cues) {
        for (CueLine &line : cue.lines) {
            line.words = spread(wordsOf(line.text), cue.time);
            ++spreadLines;
        }
    }
    return spreadLines;
}
