// What users ask of an export's subtitles after reading: trailing punctuation, shifted times,
// bilingual cues.

#include "extractionerror.h"
#include "subtitleedits.h"

#include <QTest>

// Needed before std::optional<qint64> can be a QTest data column.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// One-line cue; track stays -1 unless a row gives an index.
Cue entry(qint64 start, qint64 end, const char *text, int track = -1)
{
    CueLine line;
    line.text = QString::fromUtf8(text);
    line.track = track;
    return {{start, end}, {line}};
}

Subtitles subtitlesOf(std::vector<Cue> cues)
{
    Subtitles subtitles;
    subtitles.cues = std::move(cues);
    // Three empty tracks, so the indices 0 to 2 used by the bilingual test exist.
    subtitles.tracks.resize(3);
    return subtitles;
}

// Writes each cue as "start-end text" in microseconds. A paired cue's lines appear joined by a
// newline, as in "你好\nHello".
QStringList shown(const Subtitles &subtitles)
{
    QStringList lines;
    for (const Cue &cue : subtitles.cues)
        lines.append(QStringLiteral("%1-%2 %3").arg(cue.time.start).arg(cue.time.end).arg(cue.text()));
    return lines;
}

// Takes the subtitles by value, so every call starts from the same unshifted entries.
Subtitles shifted(Subtitles subtitles, qint64 offset, BeforeZero beforeZero)
{
    shift_cues(subtitles, offset, beforeZero);
    return subtitles;
}

// By value like shifted, so both pairing orders start from the same entries.
Subtitles paired(Subtitles subtitles, int first, int second)
{
    pair_bilingual(subtitles, first, second);
    return subtitles;
}

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

} // namespace

class SubtitleEditsTest : public QObject
{
    Q_OBJECT

private slots:
    void endPunctuation_data();
    void endPunctuation();
    void offsets_data();
    void offsets();
    void shiftBeforeZero();
    void bilingual();
};

void SubtitleEditsTest::endPunctuation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Only one final comma, full stop or enumeration comma is removed, after any trailing spaces.
    // Question marks, exclamation marks and ellipses stay.
    QTest::newRow("full-width comma") << QStringLiteral("今天天气很好，") << QStringLiteral("今天天气很好");
    QTest::newRow("full stop, then spaces") << QStringLiteral("好的。 ") << QStringLiteral("好的");
    QTest::newRow("enumeration comma") << QStringLiteral("苹果、") << QStringLiteral("苹果");
    QTest::newRow("ASCII comma and stop") << QStringLiteral("so,") << QStringLiteral("so");
    QTest::newRow("ASCII full stop") << QStringLiteral("The end.") << QStringLiteral("The end");
    QTest::newRow("only one mark goes") << QStringLiteral("啊，，") << QStringLiteral("啊，");
    // Only the last line loses its mark; earlier lines keep theirs.
    QTest::newRow("the last line of several") << QStringLiteral("第一行。\n第二行。") << QStringLiteral("第一行。\n第二行");
    QTest::newRow("question mark stays") << QStringLiteral("真的吗？") << QStringLiteral("真的吗？");
    QTest::newRow("exclamation mark stays") << QStringLiteral("太好了！") << QStringLiteral("太好了！");
    QTest::newRow("ellipsis stays") << QStringLiteral("然后…") << QStringLiteral("然后…");
    QTest::newRow("three dots stay") << QStringLiteral("wait...") << QStringLiteral("wait...");
    QTest::newRow("ASCII ? and ! stay") << QStringLiteral("why?!") << QStringLiteral("why?!");
    // A text that is nothing but the mark is left whole rather than emptied.
    QTest::newRow("a text that is only the mark") << QStringLiteral("。") << QStringLiteral("。");
}

void SubtitleEditsTest::endPunctuation()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(without_end_punctuation(text), expected);
}

void SubtitleEditsTest::offsets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("expected");

    // Offsets come out in microseconds. A bare number is seconds, s and ms are units, and H:MM:SS
    // takes a comma or a full stop before the fraction.
    QTest::newRow("seconds back") << QStringLiteral("-1.5") << std::optional<qint64>(-1'500'000);
    QTest::newRow("whole seconds") << QStringLiteral("2") << std::optional<qint64>(2'000'000);
    QTest::newRow("seconds with unit") << QStringLiteral("+0.25s") << std::optional<qint64>(250'000);
    QTest::newRow("milliseconds") << QStringLiteral("250ms") << std::optional<qint64>(250'000);
    QTest::newRow("SRT time") << QStringLiteral("+00:00:02,000") << std::optional<qint64>(2'000'000);
    // −(1 min + 30 s + 0.5 s) gives −90'500'000; the single fraction digit means 500 ms.
    QTest::newRow("SRT time back, full stop, short fraction")
        << QStringLiteral("-0:01:30.5") << std::optional<qint64>(-90'500'000);
    // One hour plus one millisecond: 3'600'000'000 + 1'000.
    QTest::newRow("hours") << QStringLiteral("1:00:00,001") << std::optional<qint64>(3'600'001'000);
    // Two fields are not a time, a seconds field of 60 is out of range, and exponents and values
    // too large for qint64 give no offset instead of a wrong one.
    QTest::newRow("minutes alone") << QStringLiteral("1:2") << std::optional<qint64>();
    QTest::newRow("sixty seconds") << QStringLiteral("00:00:60,000") << std::optional<qint64>();
    QTest::newRow("a word") << QStringLiteral("早一点") << std::optional<qint64>();
    QTest::newRow("empty") << QString() << std::optional<qint64>();
    QTest::newRow("exponent") << QStringLiteral("1e3") << std::optional<qint64>();
    QTest::newRow("too large to hold") << QStringLiteral("99999999999999999999") << std::optional<qint64>();
}

void SubtitleEditsTest::offsets()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(parse_offset(text), expected);
}

void SubtitleEditsTest::shiftBeforeZero()
{
    const Subtitles entries = subtitlesOf({entry(500'000, 1'000'000, "一"), entry(1'000'000, 3'000'000, "二"),
                                             entry(4'000'000, 5'000'000, "三")});

    // Moving later never reaches 0, so Refuse leaves every cue, each 1 s later.
    QCOMPARE(shown(shifted(entries, 1'000'000, BeforeZero::Refuse)),
             lines({"1500000-2000000 一", "2000000-4000000 二", "5000000-6000000 三"}));
    // The first is wholly before 0 and goes; the second keeps what is left of it.
    QCOMPARE(shown(shifted(entries, -1'500'000, BeforeZero::Clip)),
             lines({"0-1500000 二", "2500000-3500000 三"}));
    // Cut to less than a millisecond is cut to nothing.
    QCOMPARE(shown(shifted(entries, -2'999'500, BeforeZero::Clip)), lines({"1000500-2000500 三"}));
    // A moving text's places, timed from its subtitle's start, stay where they were in time.
    Subtitles moving = entries;
    // Gives 二 a look whose moves are timed from 二's own start.
    moving.cues[1].lines.front().look = 0;
    moving.looks.resize(1);
    moving.looks[0].moves = {{0, 0, 0}, {2'000'000, 0.5, 0}};
    // 二's moves were at 1.0 s and 3.0 s on the timeline, and after the shift at −0.5 s and 1.5 s.
    // With its start clipped to 0, they become −500'000 and 1'500'000 from the start.
    const Subtitles cut = shifted(moving, -1'500'000, BeforeZero::Clip);
    QCOMPARE(cut.looks[0].moves.front().time, -500'000);
    QCOMPARE(cut.looks[0].moves.back().time, 1'500'000);
    // Without clipping the start moves with the cue, so times from the start are unchanged.
    QCOMPARE(shifted(moving, 1'000'000, BeforeZero::Clip).looks[0].moves.back().time, 2'000'000);
    // Refuse throws ExtractionError for the first cue that would start before 0. Here that is 一,
    // at 0.5 − 1.5 = −1 s, named with its text and shifted time.
    try {
        shifted(entries, -1'500'000, BeforeZero::Refuse);
        QFAIL("a subtitle moved before 0 was accepted");
    } catch (const ExtractionError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("第 1 条字幕“一”移动后从 -00:00:01,000 开始")),
                 qPrintable(error.message()));
    }
}

void SubtitleEditsTest::bilingual()
{
    const Subtitles entries = subtitlesOf({ // at the default 30 frames a second, a frame is 33'333 µs
        entry(0, 1'000'000, "你好", 0),
        entry(20'000, 1'010'000, "Hello", 1),         // within a frame: a pair
        entry(1'000'000, 2'000'000, "标题", 2),       // another track: alone
        entry(2'000'000, 3'000'000, "再见", 0),
        entry(2'000'000, 3'500'000, "Goodbye too long", 1), // its end is too far: alone
        entry(2'030'000, 3'000'000, "Goodbye", 1),    // the partner
        entry(5'000'000, 6'000'000, "No partner", 1),
    });
    // A cue on the first track pairs with one on the second only when both its start and its end
    // lie within a frame. The pair keeps the first cue's times, puts its text on top, and the
    // partner disappears. Unpaired cues stay in place, so 7 cues become 5.
    QCOMPARE(shown(paired(entries, 0, 1)),
             lines({"0-1000000 你好\nHello", "1000000-2000000 标题", "2000000-3000000 再见\nGoodbye",
                          "2000000-3500000 Goodbye too long", "5000000-6000000 No partner"}));
    // The other order puts the second track's text first, at its own times.
    QCOMPARE(shown(paired(entries, 1, 0)).first(), QStringLiteral("20000-1010000 Hello\n你好"));
}

QTEST_GUILESS_MAIN(SubtitleEditsTest)
#include "tst_subtitleedits.moc"
