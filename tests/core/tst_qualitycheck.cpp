// The check of subtitles against the rules professional subtitlers hold them to, and the merge of
// exact duplicates.

#include "qualitycheck.h"

#include <QTest>

namespace {

// Builds a one-line cue on the given track index, with times in microseconds: the messages below
// report 500'000 as 0.5 seconds.
Cue cue(qint64 start, qint64 end, const QString &text, int track = 0)
{
    CueLine line;
    line.text = text;
    line.track = track;
    return {{start, end}, {line}};
}

Subtitles subtitlesOf(std::vector<Cue> cues)
{
    Subtitles subtitles;
    subtitles.cues = std::move(cues);
    // The track numbers "2" and "3" are what findings name, so index 0 is reported as 轨道 2 and
    // index 1 as 轨道 3.
    subtitles.tracks = {{QStringLiteral("2")}, {QStringLiteral("3")}};
    return subtitles;
}

} // namespace

// Needed before std::vector<Cue> can be a QTest data column.
Q_DECLARE_METATYPE(std::vector<Cue>)

class QualityCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void profileFollowsTheText();
    void duplicatesMerged();
};

void QualityCheckTest::findings_data()
{
    QTest::addColumn<std::vector<Cue>>("cues");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("found"); // without the summary line

    // Sixteen characters match the zh limit the message names ("超过 16"), so one character more
    // gives the 17-character row.
    const QString sixteen = QStringLiteral("一二三四五六七八九十一二三四五六");
    QTest::newRow("all well") << std::vector<Cue>{cue(0, 2'000'000, QStringLiteral("你好")), cue(2'100'000, 4'000'000, QStringLiteral("再见"))}
                              << QStringLiteral("zh") << QStringList();
    QTest::newRow("a line too long") << std::vector<Cue>{cue(0, 3'000'000, sixteen + QStringLiteral("七"))} << QStringLiteral("zh")
                                     << QStringList{QStringLiteral("第 1 条字幕（轨道 2，00:00:00,000）：一行 17 个字，超过 16")};
    // Ten characters shown for one second make 10 a second, one over the 9 the message names.
    QTest::newRow("read too fast") << std::vector<Cue>{cue(0, 1'000'000, QStringLiteral("一二三四五六七八九十"))} << QStringLiteral("zh")
                                   << QStringList{QStringLiteral("第 1 条字幕（轨道 2，00:00:00,000）：每秒 10 个字，超过 9")};
    QTest::newRow("too many lines for shorts")
        << std::vector<Cue>{cue(0, 3'000'000, QStringLiteral("a\nb\nc"))} << QStringLiteral("shorts")
        << QStringList{QStringLiteral("第 1 条字幕（轨道 2，00:00:00,000）：3 行，超过 2 行")};
    // 500'000 µs is half a second, under the 5/6-second minimum.
    QTest::newRow("too short") << std::vector<Cue>{cue(0, 500'000, QStringLiteral("好"))} << QStringLiteral("zh")
                               << QStringList{QStringLiteral("第 1 条字幕（轨道 2，00:00:00,000）：只显示 0.5 秒，少于 5/6 秒")};
    QTest::newRow("too long") << std::vector<Cue>{cue(0, 8'000'000, QStringLiteral("好"))} << QStringLiteral("zh")
                              << QStringList{QStringLiteral("第 1 条字幕（轨道 2，00:00:00,000）：显示 8 秒，超过 7 秒")};
    // The second cue starts 40 ms after the first ends, under the two frames that the message
    // gives as 66 ms.
    QTest::newRow("a gap under two frames")
        << std::vector<Cue>{cue(0, 1'000'000, QStringLiteral("甲")), cue(1'040'000, 2'000'000, QStringLiteral("乙"))} << QStringLiteral("zh")
        << QStringList{QStringLiteral("第 2 条字幕（轨道 2，00:00:01,040）：与同一轨道的前一条字幕只隔 40 毫秒，少于两帧（66 毫秒）")};
    // Cues 1 and 2 on index 0 overlap from 1.0 s to 1.5 s. Cue 3 on index 1 overlaps both but is
    // not reported, since overlaps count only within one track.
    QTest::newRow("an overlap on one track, none across tracks")
        << std::vector<Cue>{cue(0, 1'500'000, QStringLiteral("甲")), cue(1'000'000, 2'000'000, QStringLiteral("乙")),
                            cue(1'200'000, 2'200'000, QStringLiteral("丙"), 1)}
        << QStringLiteral("zh")
        << QStringList{QStringLiteral("第 2 条字幕（轨道 2，00:00:01,000）：与同一轨道的第 1 条字幕重叠 0.5 秒")};
    // Equal text and times on different tracks are still reported, against the earlier cue.
    QTest::newRow("an exact duplicate on another track")
        << std::vector<Cue>{cue(0, 1'000'000, QStringLiteral("同")), cue(0, 1'000'000, QStringLiteral("同"), 1)} << QStringLiteral("zh")
        << QStringList{QStringLiteral("第 2 条字幕（轨道 3，00:00:00,000）：与第 1 条字幕的文字和时间完全相同，播放器只会显示一条")};
}

void QualityCheckTest::findings()
{
    QFETCH(std::vector<Cue>, cues);
    QFETCH(QString, profile);
    QFETCH(QStringList, found);

    // check_profile_named gives something that tests false for an unknown name (see "fr" below),
    // so it is dereferenced only for the known names in the table.
    QStringList lines = check_subtitles(subtitlesOf(cues), *check_profile_named(profile));
    // The summary is taken off the end before the rest are compared. It counts the cues given and
    // the findings expected.
    QCOMPARE(lines.takeLast(), QStringLiteral("检查：%1 条字幕，%2 处问题").arg(cues.size()).arg(found.size()));
    QCOMPARE(lines, found);
}

void QualityCheckTest::profileFollowsTheText()
{
    // Chinese text with one short Latin word picks zh, while an English sentence with one Chinese
    // character picks en.
    QCOMPARE(check_profile_for(subtitlesOf({cue(0, 1, QStringLiteral("今天天气很好 OK"))})).name, QStringLiteral("zh"));
    QCOMPARE(check_profile_for(subtitlesOf({cue(0, 1, QStringLiteral("The weather is 好"))})).name, QStringLiteral("en"));
    QVERIFY(!check_profile_named(QStringLiteral("fr")));
}

void QualityCheckTest::duplicatesMerged()
{
    // The first two cues match in text and times across tracks. The third differs in text and the
    // fourth in end time, so only the first pair merges, leaving three cues.
    Subtitles subtitles = subtitlesOf({cue(0, 1'000'000, QStringLiteral("同")), cue(0, 1'000'000, QStringLiteral("同"), 1),
                                       cue(0, 1'000'000, QStringLiteral("不同"), 1), cue(0, 2'000'000, QStringLiteral("同"), 1)});
    merge_duplicates(subtitles);
    QCOMPARE(subtitles.cues.size(), size_t(3));
    QCOMPARE(subtitles.cues[0].lines.front().track, 0); // the first of the two is kept
}

QTEST_GUILESS_MAIN(QualityCheckTest)
#include "tst_qualitycheck.moc"
