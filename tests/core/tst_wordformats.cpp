// The formats that show a line's timed words: 字幕.json for scripts, enhanced LRC, and 字幕.ass
// with karaoke sweeps. Each is read back as its readers would, not compared with our own code.

#include "assfile.h"
#include "jsonfile.h"
#include "lrcfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(Subtitles)
Q_DECLARE_METATYPE(Cue)

namespace {

constexpr qint64 kSecond = 1'000'000;
constexpr qint64 kMinute = 60 * kSecond;

// A word as a test writes it; line() places it in its line's text.
struct Word
{
    QString text;
    SubtitleTiming time;
};

Word word(const QString &text, qint64 start, qint64 end)
{
    return {text, {start, end}};
}

// A line whose words, one after the other, spell `text`.
CueLine line(const QString &text, const std::vector<Word> &words = {}, int track = -1)
{
    CueLine line;
    line.text = text;
    line.track = track;
    int from = 0;
    for (const Word &word : words) {
        Q_ASSERT(text.mid(from, word.text.size()) == word.text);
        line.words.push_back({from, int(word.text.size()), word.time});
        from += word.text.size();
    }
    return line;
}

Subtitles subtitlesOf(std::vector<Cue> cues)
{
    Subtitles subtitles;
    subtitles.cues = std::move(cues);
    return subtitles;
}

// The text of each event, after its place tags.
QStringList assEventTexts(const QByteArray &file)
{
    static const QRegularExpression event(QStringLiteral("^Dialogue: (?:[^,]*,){9}\\{[^}]*\\}(.*)$"),
                                          QRegularExpression::MultilineOption);
    QStringList texts;
    auto matches = event.globalMatch(QString::fromUtf8(file));
    while (matches.hasNext())
        texts.append(matches.next().captured(1));
    return texts;
}

} // namespace

class WordFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void jsonReadBack();
    void jsonInParts();
    void jsonNumbers_data();
    void jsonNumbers();
    void lrcLines_data();
    void lrcLines();
    void karaokeSweeps_data();
    void karaokeSweeps();
    void karaokeColours();
};

// Texts that would break a hand-written JSON file, a cue read by position (no track) and a
// bilingual cue whose two lines bring their own words, parsed by Qt's own JSON reader.
void WordFormatsTest::jsonReadBack()
{
    const QString hostile = QStringLiteral("引号\"反斜杠\\ 控制\x01\x1f 制表\t换行\n表情😀 </script>")
        + QString(3000, QChar(0x01)); // escaped six times its length, past any size guessed ahead
    Subtitles subtitles = subtitlesOf({
        {{0, 1'500'000}, {line(hostile, {word(QStringLiteral("引"), 0, 1'500'000)})}},
        {{100 * kMinute, 100 * kMinute + 2'000'001},
         {line(QStringLiteral("你好"),
               {word(QStringLiteral("你"), 100 * kMinute, 100 * kMinute + kSecond),
                word(QStringLiteral("好"), 100 * kMinute + kSecond, 100 * kMinute + 2'000'001)},
               1),
          line(QStringLiteral("Hello"), {word(QStringLiteral("Hello"), 100 * kMinute, 100 * kMinute + 2'000'001)}, 0)}},
    });
    subtitles.tracks = {{QStringLiteral("1.8"), 0, 1}, {QStringLiteral("2"), 3, 0}};
    subtitles.canvas = QSize(1080, 1920);
    subtitles.fps = 29.97;
    subtitles.cues[0].lines[0].track = -1;

    const QByteArray file = json_file(subtitles);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file, &error);
    QVERIFY2(error.error == QJsonParseError::NoError,
             qPrintable(error.errorString() + QLatin1Char('\n') + QString::fromUtf8(file)));
    const QJsonObject root = document.object();
    QCOMPARE(root.value(QStringLiteral("version")).toInt(), 1);
    QCOMPARE(root.value(QStringLiteral("canvas")).toObject(),
             (QJsonObject {{QStringLiteral("width"), 1080}, {QStringLiteral("height"), 1920}}));
    QCOMPARE(root.value(QStringLiteral("fps")).toDouble(), 29.97);
    QCOMPARE(root.value(QStringLiteral("tracks")).toArray(),
             (QJsonArray {QJsonObject {{QStringLiteral("number"), QStringLiteral("1.8")},
                                       {QStringLiteral("kind"), QStringLiteral("文本")},
                                       {QStringLiteral("count"), 1}},
                          QJsonObject {{QStringLiteral("number"), QStringLiteral("2")},
                                       {QStringLiteral("kind"), QStringLiteral("字幕识别")},
                                       {QStringLiteral("count"), 3}}}));

    const QJsonArray cues = root.value(QStringLiteral("cues")).toArray();
    QCOMPARE(cues.size(), 2);
    const QJsonObject first = cues[0].toObject();
    QCOMPARE(first.value(QStringLiteral("text")).toString(), hostile);
    QVERIFY(first.value(QStringLiteral("track")).isNull());
    QCOMPARE(first.value(QStringLiteral("start")).toString(), QStringLiteral("00:00:00,000"));
    QCOMPARE(first.value(QStringLiteral("end")).toString(), QStringLiteral("00:00:01,500"));

    // Microseconds past what a double holds exactly for a day are not in play; these are exact.
    const QJsonObject pair = cues[1].toObject();
    QCOMPARE(pair.value(QStringLiteral("start_us")).toDouble(), double(100 * kMinute));
    QCOMPARE(pair.value(QStringLiteral("end_us")).toDouble(), double(100 * kMinute + 2'000'001));
    QCOMPARE(pair.value(QStringLiteral("end")).toString(), QStringLiteral("01:40:02,000"));
    QCOMPARE(pair.value(QStringLiteral("track")).toString(), QStringLiteral("2")); // the first line's
    QCOMPARE(pair.value(QStringLiteral("text")).toString(), QStringLiteral("你好\nHello"));
    QStringList words;
    for (const QJsonValue &each : pair.value(QStringLiteral("words")).toArray()) {
        const QJsonObject w = each.toObject();
        words.append(QStringLiteral("%1 %2-%3")
                         .arg(w.value(QStringLiteral("text")).toString())
                         .arg(qint64(w.value(QStringLiteral("start_us")).toDouble()) - 100 * kMinute)
                         .arg(qint64(w.value(QStringLiteral("end_us")).toDouble()) - 100 * kMinute));
    }
    QCOMPARE(words,
             (QStringList {QStringLiteral("你 0-1000000"), QStringLiteral("好 1000000-2000001"),
                           QStringLiteral("Hello 0-2000001")}));
}

// Enough cues to be written in parts on every core and joined: every cue once, in order, each
// with its own words, whatever the number of cores.
void WordFormatsTest::jsonInParts()
{
    constexpr int kCount = 5'000; // two parts of at least 2,048 on two cores and more
    std::vector<Cue> many;
    for (int i = 0; i < kCount; ++i) {
        const QString text = QString::number(i);
        many.push_back({{i * kSecond, i * kSecond + 1}, {line(text, {word(text, i * kSecond, i * kSecond + 1)})}});
    }
    QJsonParseError error;
    const QJsonArray cues = QJsonDocument::fromJson(json_file(subtitlesOf(std::move(many))), &error)
                                .object()
                                .value(QStringLiteral("cues"))
                                .toArray();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(cues.size(), kCount);
    for (int i = 0; i < cues.size(); ++i) {
        const QJsonObject cue = cues[i].toObject();
        QCOMPARE(cue.value(QStringLiteral("text")).toString(), QString::number(i));
        QCOMPARE(cue.value(QStringLiteral("words"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("start_us"))
                     .toDouble(),
                 double(i * kSecond));
    }
}

void WordFormatsTest::jsonNumbers_data()
{
    QTest::addColumn<qint64>("time");

    // Each length of the writer's blocks of digits, and their edges.
    for (const qint64 time :
         {qint64(0), qint64(7), qint64(10), qint64(99), qint64(100), qint64(1'000), qint64(99'999'999),
          qint64(100'000'000), qint64(100'000'007), qint64(43'200'000'000), qint64(9'999'999'999'999'999),
          qint64(10'000'000'000'000'000), std::numeric_limits<qint64>::max(), qint64(-1), qint64(-123'456'789'012),
          std::numeric_limits<qint64>::min()})
        QTest::newRow(qPrintable(QString::number(time))) << time;
}

// Times are written whole, as Qt writes the number; a double would round those past 2^53.
void WordFormatsTest::jsonNumbers()
{
    QFETCH(qint64, time);
    const QByteArray file = json_file(
        subtitlesOf({{{0, kSecond}, {line(QStringLiteral("字"), {word(QStringLiteral("字"), time, time)})}}}));
    QVERIFY2(file.contains("{\"text\":\"字\",\"start_us\":" + QByteArray::number(time)
                           + ",\"end_us\":" + QByteArray::number(time) + "}"),
             file.constData());
}

void WordFormatsTest::lrcLines_data()
{
    QTest::addColumn<Subtitles>("subtitles");
    QTest::addColumn<QByteArray>("lrc");

    QTest::newRow("a gap, and the end of the last cue")
        << subtitlesOf({{{1'500'000, 2'000'000}, {line(QStringLiteral("你好"))}},
                        {{3'000'000, 4'000'000}, {line(QStringLiteral("再见"))}}})
        << QByteArray("[00:01.50]你好\n[00:02.00]\n[00:03.00]再见\n[00:04.00]\n");
    // A gap shorter than what LRC writes would put two lines at one time.
    QTest::newRow("cues that touch as written") << subtitlesOf(
        {{{0, 1'009'999}, {line(QStringLiteral("甲"))}}, {{1'005'000, 2'000'000}, {line(QStringLiteral("乙"))}}})
                                                << QByteArray("[00:00.00]甲\n[00:01.00]乙\n[00:02.00]\n");
    QTest::newRow("times cut, minutes past 99")
        << subtitlesOf({{{99 * kMinute + 59'999'999, 100 * kMinute + 1'239'999}, {line(QStringLiteral("长"))}}})
        << QByteArray("[99:59.99]长\n[100:01.23]\n");
    QTest::newRow("line breaks become spaces")
        << subtitlesOf({{{0, kSecond}, {line(QStringLiteral("第一行\r\n第二行\n第三行"))}}})
        << QByteArray("[00:00.00]第一行 第二行 第三行\n[00:01.00]\n");
    QTest::newRow("each word stamped") << subtitlesOf(
        {{{kSecond, 2 * kSecond},
          {line(QStringLiteral("你好 ok"),
                {word(QStringLiteral("你"), kSecond, 1'300'000), word(QStringLiteral("好 "), 1'300'000, 1'500'000),
                 word(QStringLiteral("ok"), 1'509'999, 2 * kSecond)})}}})
                                       << QByteArray("[00:01.00]<00:01.00>你<00:01.30>好 <00:01.50>ok\n[00:02.00]\n");
    QTest::newRow("a bilingual cue on one line, a word's break too")
        << subtitlesOf(
               {{{0, kSecond},
                 {line(QStringLiteral("你\n好"),
                       {word(QStringLiteral("你\n"), 0, 500'000), word(QStringLiteral("好"), 500'000, kSecond)}),
                  line(QStringLiteral("Hi"), {word(QStringLiteral("Hi"), 0, kSecond)})}}})
        << QByteArray("[00:00.00]<00:00.00>你 <00:00.50>好 <00:00.00>Hi\n[00:01.00]\n");
}

void WordFormatsTest::lrcLines()
{
    QFETCH(Subtitles, subtitles);
    QFETCH(QByteArray, lrc);
    QCOMPARE(lrc_file(subtitles), lrc);
}

void WordFormatsTest::karaokeSweeps_data()
{
    QTest::addColumn<Cue>("cue");
    QTest::addColumn<QString>("text");

    QTest::newRow("each word until the next") << Cue {{kSecond, 2 * kSecond},
                                                      {line(QStringLiteral("你好"),
                                                            {word(QStringLiteral("你"), kSecond, 1'300'000),
                                                             word(QStringLiteral("好"), 1'300'000, 2 * kSecond)})}}
                                              << QStringLiteral("{\\kf30}你{\\kf70}好");
    // Players count the event from its times cut to centiseconds; the sweeps must fill exactly that.
    QTest::newRow("sums to the event as cut") << Cue {{1'009'999, 2'019'999},
                                                      {line(QStringLiteral("ab"),
                                                            {word(QStringLiteral("a"), 1'009'999, 1'309'999),
                                                             word(QStringLiteral("b"), 1'309'999, 2'019'999)})}}
                                              << QStringLiteral("{\\kf30}a{\\kf71}b");
    QTest::newRow("words outside the cue held inside")
        << Cue {{kSecond, 2 * kSecond},
                {line(QStringLiteral("abc"),
                      {word(QStringLiteral("a"), 0, kSecond), word(QStringLiteral("b"), 500'000, 3 * kSecond),
                       word(QStringLiteral("c"), 3 * kSecond, 4 * kSecond)})}}
        << QStringLiteral("{\\kf0}a{\\kf100}b{\\kf0}c");
    QTest::newRow("word texts escaped")
        << Cue {{0, kSecond}, {line(QStringLiteral("{x}\n"), {word(QStringLiteral("{x}\n"), 0, kSecond)})}}
        << QStringLiteral("{\\kf100}\\{x\\}\\N");
    QTest::newRow("a line without words unswept")
        << Cue {{0, kSecond}, {line(QStringLiteral("字"))}} << QStringLiteral("字");
}

void WordFormatsTest::karaokeSweeps()
{
    QFETCH(Cue, cue);
    QFETCH(QString, text);
    QCOMPARE(assEventTexts(ass_karaoke_file(subtitlesOf({cue}))), QStringList {text});
    // Without karaoke the same cue shows its text plainly.
    QVERIFY(!assEventTexts(ass_file(subtitlesOf({cue}))).first().contains(QLatin1String("\\kf")));
}

// Not yet sung, a word shows in the draft's colour at half brightness (SecondaryColour), sung in
// the colour itself; each line of a bilingual cue is swept by its own words.
void WordFormatsTest::karaokeColours()
{
    TextLook look;
    look.color = 0x80FF40;
    Subtitles subtitles = subtitlesOf(
        {{{0, kSecond},
          {line(QStringLiteral("你"), {word(QStringLiteral("你"), 0, kSecond)}, 0),
           line(QStringLiteral("Hi"),
                {word(QStringLiteral("H"), 0, 400'000), word(QStringLiteral("i"), 400'000, kSecond)}, 0)}}});
    subtitles.tracks = {{QStringLiteral("1")}};
    subtitles.looks = {look};
    for (CueLine &each : subtitles.cues[0].lines)
        each.look = 0;
    const QString file = QString::fromUtf8(ass_karaoke_file(subtitles));
    QVERIFY2(file.contains(QStringLiteral("Style: 轨道1,Microsoft YaHei,")), qPrintable(file));
    QVERIFY2(file.contains(QStringLiteral(",&H0040FF80,&H00207F40,")), qPrintable(file));
    QCOMPARE(assEventTexts(file.toUtf8()),
             (QStringList {QStringLiteral("{\\kf100}你"), QStringLiteral("{\\kf40}H{\\kf60}i")}));
    QVERIFY(QString::fromUtf8(ass_file(subtitles)).contains(QStringLiteral(",&H0040FF80,&H0040FF80,")));
}

QTEST_GUILESS_MAIN(WordFormatsTest)
#include "tst_wordformats.moc"
