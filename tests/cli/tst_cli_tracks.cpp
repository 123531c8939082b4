// vellora-cli's text tracks: --list-tracks and --track, on drafts saved by real editors.

#include "testsupport.h"
#include "clirun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Checks how vellora-cli lists text tracks, picks them with --track, writes one file per track,
// pairs two tracks into bilingual cues and finds or merges duplicates, all on drafts saved by real
// editors. Track numbers are strings such as "4", or "1.9" for tracks inside the compound clip on
// track 1. Every run uses m_work as its working directory. chosenTracks_data rows end with a draft
// folder's name, which chosenTracks turns into a path before running. The outcome is judged mostly
// by counting " --> " in the SRT blocks on standard output.
class CliTracksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listTracks_data();
    void listTracks();
    void chosenTracks_data();
    void chosenTracks();
    void splitTracks();
    void duplicatesCheckedAndMerged();

private:
    QString draft(const QString &name) const { return QDir(m_drafts).filePath(name); }

    QString m_drafts;
    // This one folder serves the whole class. QTest runs the slots in declaration order, so
    // listTracks finds it empty before chosenTracks, which passes no -o, runs in it.
    QTemporaryDir m_work;
};

void CliTracksTest::initTestCase()
{
    VELLORA_REAL_DRAFTS_OR_SKIP(m_drafts);
    QVERIFY(m_work.isValid());
}

void CliTracksTest::listTracks_data()
{
    QTest::addColumn<QString>("draft");
    // Each listed line is tab-separated: track number, kind, number of subtitles, a start time,
    // then the start of a text. Here 16 + 16 + 3 + 3 + 1 = 39, the subtitle total behind the
    // bilingual rows. The numbers sort as numbers, so 1.10 comes after 1.9.
    QTest::addColumn<QString>("lines");

    // Worked out from the drafts' JSON: the tracks inside the compound clip on track 1 are 1.N.
    QTest::newRow("a compound clip's tracks under its track")
        << QStringLiteral("jy830-subdraft-compound")
        << QStringLiteral("1.8\t字幕识别\t16\t00:00:00,000\t你是不是也常这样\n"
                          "1.9\t字幕识别\t16\t00:00:00,000\tDo you often do this too?\n"
                          "1.10\t字幕识别\t3\t00:00:03,966\t🟧 计划失控\n"
                          "1.11\t字幕识别\t3\t00:00:06,433\t🟦 考试焦虑\n"
                          "1.12\t字幕识别\t1\t00:00:00,000\t@CodeL\n");
    // Texts are cut to 30 characters: "Amway boasts a vast global com" is 5 + 1 + 6 + 1 + 1 + 1 +
    // 4 + 1 + 6 + 1 + 3 = 30.
    QTest::newRow("kinds, a line break shown as a space, texts cut to 30 characters")
        << QStringLiteral("cc380-autocaptions-words")
        << QStringLiteral("2\t混合\t105\t00:00:00,300\tyoung people \n"
                          "3\t文本\t1\t00:01:40,833\tSpecific Problems Found\n"
                          "4\t文本\t3\t00:00:51,133\tWEAKNESSES\n"
                          "5\t文本\t3\t00:00:41,100\tAmway boasts a vast global com\n");
    // Track 1.2, inside the compound clip on track 1, is listed before plain track 4.
    QTest::newRow("a clip among plain tracks") << QStringLiteral("cc380-compound-onetext")
                                               << QStringLiteral("1.2\t文本\t1\t00:00:26,033\tAMWAY\n"
                                                                 "4\t文本\t2\t00:00:33,566\tSWOT  ANALYSIS\n");
}

void CliTracksTest::listTracks()
{
    QFETCH(QString, draft);
    QFETCH(QString, lines);

    const CliRun run = runCli({QStringLiteral("--list-tracks"), this->draft(draft)}, m_work.path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), lines);
    QVERIFY(QDir(m_work.path()).isEmpty()); // a list writes no files
}

void CliTracksTest::chosenTracks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstOrMessage"); // the first block, or a part of standard error

    const QString bilingual = QStringLiteral("jy830-subdraft-compound");
    // This gives 16 cues, the count listed for track 1.9.
    QTest::newRow("the English track of a clip")
        << QStringList{QStringLiteral("--track"), QStringLiteral("1.9"), bilingual} << 0 << 16
        << QStringLiteral("1\n00:00:00,000 --> 00:00:01,100\nDo you often do this too?\n\n");
    // Tracks 1.12 and 1.10 give 1 + 3 = 4 cues in time order, so 1.12's cue at zero comes first.
    QTest::newRow("two tracks, in timeline order")
        << QStringList{QStringLiteral("--track"), QStringLiteral("1.12"), QStringLiteral("--track"), QStringLiteral("1.10"), bilingual}
        << 0 << 4 << QStringLiteral("1\n00:00:00,000 --> 00:00:23,133\n@CodeL\n\n");
    // An unknown track exits with code 2 and prints nothing to standard output, and its message
    // lists the track numbers the draft has.
    QTest::newRow("a track the draft lacks")
        << QStringList{QStringLiteral("--track"), QStringLiteral("2"), bilingual} << 2 << 0
        << QStringLiteral("没有编号为 2 的文字轨道；文字轨道的编号有：1.8、1.9、1.10、1.11、1.12");
    QTest::newRow("no track number") << QStringList{QStringLiteral("--track"), QStringLiteral("英文"), bilingual} << 2 << 0
                                     << QStringLiteral("“英文”不是轨道编号");

    // Of the 39 subtitles, the 16 Chinese/English pairs become 16 cues.
    QTest::newRow("bilingual pairs among every track")
        << QStringList{QStringLiteral("--bilingual"), QStringLiteral("1.8,1.9"), bilingual} << 0 << 23
        << QStringLiteral("1\n00:00:00,000 --> 00:00:01,100\n你是不是也常这样\nDo you often do this too?\n\n");
    // --track keeps only 1.8 and 1.9, 32 subtitles that form 16 pairs, and --bilingual's order
    // decides which line comes first.
    QTest::newRow("bilingual in the order asked")
        << QStringList{QStringLiteral("--track"), QStringLiteral("1.8"), QStringLiteral("--track"), QStringLiteral("1.9"),
                       QStringLiteral("--bilingual"), QStringLiteral("1.9,1.8"), bilingual}
        << 0 << 16 << QStringLiteral("1\n00:00:00,000 --> 00:00:01,100\nDo you often do this too?\n你是不是也常这样\n\n");
    QTest::newRow("bilingual with a track the draft lacks")
        << QStringList{QStringLiteral("--bilingual"), QStringLiteral("1.8,2"), bilingual} << 2 << 0
        << QStringLiteral("没有编号为 2 的文字轨道；文字轨道的编号有：1.8、1.9、1.10、1.11、1.12");
    // Arabic and Uzbek captions with equal times; the two titles have no partner.
    QTest::newRow("bilingual captions imported from SRT")
        << QStringList{QStringLiteral("--bilingual"), QStringLiteral("2,3"), QStringLiteral("cc811-timelines-bilingual")}
        << 0 << 10 << QStringLiteral("1\n00:00:00,000 --> 00:00:06,100\n");
    // Both pairs of a draft with two languages on each of two pairs of tracks: every option counts.
    QTest::newRow("two bilingual pairs")
        << QStringList{QStringLiteral("--bilingual"), QStringLiteral("2,3"), QStringLiteral("--bilingual"), QStringLiteral("4,5"),
                       QStringLiteral("cc811-timelines-bilingual")}
        << 0 << 9 << QStringLiteral("1\n00:00:00,000 --> 00:00:06,100\n");
}

void CliTracksTest::splitTracks()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // --split-tracks writes one file per track and format, with the track number put before the
    // extension.
    const CliRun run = runCli({QStringLiteral("--split-tracks"), QStringLiteral("--format"), QStringLiteral("srt"),
                               QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("-o"), out.path(),
                               draft(QStringLiteral("cc811-timelines-bilingual"))},
                              m_work.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             QStringList({QStringLiteral("字幕.2.srt"), QStringLiteral("字幕.3.srt"), QStringLiteral("字幕.4.srt"),
                          QStringLiteral("字幕.5.srt"), QStringLiteral("文本.2.txt"), QStringLiteral("文本.3.txt"),
                          QStringLiteral("文本.4.txt"), QStringLiteral("文本.5.txt")}));
    // Carriage returns are removed before comparing, so the checks hold with either line ending.
    const QString uzbek = QString::fromUtf8(readFile(QDir(out.path()).filePath(QStringLiteral("字幕.3.srt")))).remove(QLatin1Char('\r'));
    // Track 3 alone has 8 cues, numbered again from 1, and the first starts at 6.1 s.
    QCOMPARE(uzbek.count(QStringLiteral(" --> ")), 8);
    QVERIFY2(uzbek.startsWith(QStringLiteral("1\n00:00:06,100 --> 00:00:09,500\n1. «Kimniki ko`p» sizni mashg`ul qildi.\n")),
             qPrintable(uzbek.left(200)));
    // Standard output still shows every subtitle.
    QCOMPARE(QString::fromUtf8(run.out).count(QStringLiteral(" --> ")), 18);
}

void CliTracksTest::chosenTracks()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, count);
    QFETCH(QString, firstOrMessage);
    // The draft's folder name becomes a path under the real drafts folder.
    arguments.last() = draft(arguments.last());

    const CliRun run = runCli(arguments, m_work.path());

    QCOMPARE(run.exitCode, exitCode);
    const QString out = QString::fromUtf8(run.out);
    // Error rows expect 0 blocks, so a refused selection prints nothing to standard output.
    QCOMPARE(out.count(QStringLiteral(" --> ")), count);
    if (exitCode == 0)
        QVERIFY2(out.startsWith(firstOrMessage), qPrintable(out.left(200)));
    else
        QVERIFY2(QString::fromUtf8(run.err).contains(firstOrMessage), run.err.constData());
}

// A macOS draft whose nine text tracks hold one caption twice, on two tracks at the same times.
void CliTracksTest::duplicatesCheckedAndMerged()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString nine = draft(QStringLiteral("jy590mac-9texttracks"));
    // A plain --check reports the pair but keeps both copies, giving 53 blocks.
    const CliRun checked = runCli({QStringLiteral("--check"), QStringLiteral("-o"), out.path(), nine}, m_work.path());
    QCOMPARE(checked.exitCode, 0); // findings are a report, not a failure
    const QStringList findings = QString::fromUtf8(checked.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(findings.filter(QStringLiteral("的文字和时间完全相同")).size() == 1, checked.err.constData());
    // The summary is the last line of standard error.
    QVERIFY2(findings.last().startsWith(QStringLiteral("检查：53 条字幕，")), checked.err.constData());
    QCOMPARE(checked.out.count(" --> "), 53);

    // --merge-duplicates keeps one of the two copies, so 53 − 1 = 52 remain, and the check then
    // finds no identical pair.
    const CliRun merged = runCli({QStringLiteral("--merge-duplicates"), QStringLiteral("--check"), QStringLiteral("zh"),
                                  QStringLiteral("-o"), out.path(), nine},
                                 m_work.path());
    QCOMPARE(merged.exitCode, 0);
    QCOMPARE(merged.out.count(" --> "), 52);
    QVERIFY2(!merged.err.contains("完全相同") && merged.err.contains("检查：52 条字幕，"), merged.err.constData());
}

QTEST_GUILESS_MAIN(CliTracksTest)
#include "tst_cli_tracks.moc"
