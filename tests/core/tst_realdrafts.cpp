/*
 * Exports drafts saved by real editors from a folder of drafts and compares the output with
 * expectations worked out by hand. Each draft gives two rows: one reading by position and one
 * reading by links. Each row checks the subtitle count, the first and last SRT blocks, whether the
 * result reports reading by links, and that the written 字幕.srt equals the blocks. Further tests
 * cover an encrypted draft, a draft holding only a Timelines folder, and exports of single tracks
 * adding up to the whole.
 */
#include "subtitleexport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Drafts saved by real editor versions, exported as users export them. The expectations were
// worked out from each draft's JSON, apart from this program: which subtitles a user sees, the
// first and the last in full.
class RealDraftsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exports_data();
    void exports();
    void encryptedDraftIsNamed();
    void timelinesLayout();
    void everyTrackAlone();

private:
    // Folder holding one subfolder per draft, named as in the table; set in initTestCase and read
    // by every other test.
    QString m_drafts;
};

void RealDraftsTest::initTestCase()
{
    // Runs before any test, so m_drafts is set before exports and the others join draft names onto
    // it.
    VELLORA_REAL_DRAFTS_OR_SKIP(m_drafts);
}

void RealDraftsTest::exports_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<bool>("compat");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("byLinks"); // read by links although the window's rules were asked for

    // One draft's expectations. The compat fields default, so most entries give only the position
    // reading's numbers and reuse them for links.
    struct Expected
    {
        const char *draft;
        int count;
        const char *first;
        const char *last;
        bool byLinks;
        int compatCount = -1; // -1: as `count`, with the same first and last
        const char *compatFirst = nullptr;
        const char *compatLast = nullptr;
    };
    // Blocks are whole SRT blocks, ending in their blank line, exactly as export_subtitles returns
    // them. An entry with count 0 leaves first and last empty.
    const Expected drafts[] = {
        {"cc150-markup-onetext", 1, "1\n00:00:32,500 --> 00:00:34,233\n13:00\n\n",
         "1\n00:00:32,500 --> 00:00:34,233\n13:00\n\n", true},
        {"cc210-markup-242", 242, "1\n00:00:00,100 --> 00:00:01,966\n这才是让人羡慕的生活男人\n\n",
         "242\n00:07:18,600 --> 00:07:21,033\n杰斯一家终于在阿拉斯加站稳脚跟\n\n", false},
        {"cc220mac-markup-2tracks", 2, "1\n00:00:00,000 --> 00:00:06,966\nCAA Project\n\n",
         "2\n00:00:00,000 --> 00:00:06,966\nStable coins - USDT\nCase study on war in Ukraine\n\n", true},
        {"cc591mac-autocaptions", 301, "1\n00:00:00,100 --> 00:00:01,866\n心里有点数好吧\n\n",
         "301\n00:09:57,600 --> 00:10:00,033\n你你说了之后我就非常生气每次\n\n", true},
        {"cc620-json-2tracks", 32, "1\n00:00:00,133 --> 00:00:01,400\nTAITETAI\n\n",
         "32\n00:01:57,600 --> 00:02:02,600\n Baby Starfish, splash the sound!\n\n", true},
        {"cc690-3tracks", 161, "1\n00:00:00,000 --> 00:05:34,166\n@Linhreview360\n\n",
         "161\n00:06:53,800 --> 00:06:57,400\ncô bé thích cảm giác được gia đình đối xử một cách nghiêm túc.\n\n", true},
        // The second track is a text track whose ids match by position: the window's rules keep
        // its whitespace-only first text; reading by links takes all four text tracks. Arabic is
        // spelled by code points, since editors may reorder its combining marks.
        {"cc811-quran-4tracks", 137, "1\n00:00:00,000 --> 00:00:03,533\n           \n\n",
         u8"137\n00:10:03,966 --> 00:10:12,733\n\u0623\u064f\u0648\u06df\u0644\u064e\u0670\u0653\u0626\u0650\u0643\u064e "
         u8"\u0647\u064f\u0645\u064f \u0671\u0644\u0652\u0643\u064e\u0641\u064e\u0631\u064e\u0629\u064f "
         u8"\u0671\u0644\u0652\u0641\u064e\u062c\u064e\u0631\u064e\u0629\u064f \ufd3f\u0664\u0662\ufd3e\n\n",
         false, 271,
         u8"1\n00:00:00,000 --> 00:00:03,533\n\u0628\u0650\u0633\u0652\u0645\u0650 \u0671\u0644\u0644\u0651\u064e\u0647\u0650 "
         u8"\u0671\u0644\u0631\u0651\u064e\u062d\u0652\u0645\u064e\u0640\u0670\u0646\u0650 "
         u8"\u0671\u0644\u0631\u0651\u064e\u062d\u0650\u064a\u0645\u0650 \n\n",
         "271\n00:10:03,966 --> 00:10:12,733\n42. Ular, ana o`shalar, \nkofirlar va fojirlardir.\n\n"},
        {"jy535-info-multitrack", 39, "1\n00:00:00,000 --> 00:00:00,433\n高情商妈妈打造\n爱的储蓄罐\n\n",
         "39\n00:00:51,166 --> 00:00:54,633\n如何用心去积累和传递爱\n\n", true},
        {"jy560-notext", 0, "", "", true},
        {"jy590-fontface-181", 181, "1\n00:00:00,000 --> 00:00:01,877\n这个四十岁的老太要离二婚\n\n",
         "181\n00:14:31,530 --> 00:14:42,000\n我说的哪句话不对 我脑门上这么大的伤你眼瞎看不见 平日里口口声声说真心关心我对我好的人 "
         "进来张口闭口就是孙老大 对我的伤势视而不见 既然你觉得孙老大那么好 你去嫁呗\n\n",
         true},
        {"jy590-json-track1", 7, "1\n00:00:00,033 --> 00:00:01,866\n男人一狠心切断了自己的小辣椒\n\n",
         "7\n00:00:10,533 --> 00:00:11,966\n却是满眼被折磨的兴奋\n\n", false},
        // A compound clip on track 1 holds everything; its draft has 15 tracks of its own.
        {"jy830-subdraft-compound", 39, "1\n00:00:00,000 --> 00:00:01,100\n你是不是也常这样\n\n",
         "39\n00:00:21,666 --> 00:00:23,133\nThe absorption efficiency is only 5%.\n\n", true},
        // The compound clip at 25.633 s shows its one text from 0.4 s of the clip on.
        {"cc380-compound-onetext", 3, "1\n00:00:26,033 --> 00:00:29,666\nAMWAY\n\n",
         "3\n00:00:41,633 --> 00:00:48,300\nSTRENGTHS\n\n", true},
        // Speech captions whose `words` spell a longer sentence than their content.
        {"cc380-autocaptions-words", 105, "1\n00:00:00,300 --> 00:00:01,133\nyoung people \n\n",
         "105\n00:04:47,500 --> 00:04:50,633\nand create your own success story with Amway Success\n\n", false, 112,
         "1\n00:00:00,300 --> 00:00:01,133\nyoung people \n\n",
         "112\n00:04:47,500 --> 00:04:50,633\nand create your own success story with Amway Success\n\n"},
        // Arabic and Uzbek captions with equal times, two titles at 0.
        {"cc811-timelines-bilingual", 8,
         u8"1\n00:00:06,100 --> 00:00:09,500\n\u0623\u064e\u0644\u0652\u0647\u064e\u0649\u0670\u0643\u064f\u0645\u064f "
         u8"\u0671\u0644\u062a\u0651\u064e\u0643\u064e\u0627\u062b\u064f\u0631\u064f \ufd3f\u0661\ufd3e\n\n",
         u8"8\n00:00:46,366 --> 00:00:57,766\n\u062b\u064f\u0645\u0651\u064e \u0644\u064e\u062a\u064f\u0633\u0652\u0640"
         u8"\u0654\u064e\u0644\u064f\u0646\u0651\u064e \u064a\u064e\u0648\u0652\u0645\u064e\u0626\u0650\u0630\u064d "
         u8"\u0639\u064e\u0646\u0650 \u0671\u0644\u0646\u0651\u064e\u0639\u0650\u064a\u0645\u0650 \ufd3f\u0668\ufd3e\n\n",
         false, 18,
         u8"1\n00:00:00,000 --> 00:00:06,100\n\u0628\u0650\u0633\u0652\u0645\u0650 \u0671\u0644\u0644\u0651\u064e\u0647\u0650 "
         u8"\u0671\u0644\u0631\u0651\u064e\u062d\u0652\u0645\u064e\u0640\u0670\u0646\u0650 "
         u8"\u0671\u0644\u0631\u0651\u064e\u062d\u0650\u064a\u0645\u0650 \n\n",
         "18\n00:00:46,366 --> 00:00:57,766\n8. So`ngra, o`sha kunda, albatta, \nberilgan ne'matlardan so`ralasiz.\n\n"},
        {"jy590mac-9texttracks", 53, "1\n00:00:00,066 --> 00:00:01,333\n今天我们讲\n\n",
         "53\n00:01:24,800 --> 00:01:29,866\nWhen you feel tired, allow yourself to temporarily stay away from the crowd.\n\n",
         true},
    };
    // The compat row asks for links, so it always expects readByLinks to be empty; reading by
    // links is reported only when position was asked for.
    for (const Expected &e : drafts) {
        QTest::addRow("%s", e.draft) << QString::fromUtf8(e.draft) << false << e.count << QString::fromUtf8(e.first)
                                     << QString::fromUtf8(e.last) << e.byLinks;
        // A negative compatCount means links give the same blocks as position. For example,
        // cc811-quran-4tracks instead gives 271 blocks under links against 137 by position.
        const bool same = e.compatCount < 0;
        QTest::addRow("%s, compat", e.draft)
            << QString::fromUtf8(e.draft) << true << (same ? e.count : e.compatCount)
            << QString::fromUtf8(same ? e.first : e.compatFirst) << QString::fromUtf8(same ? e.last : e.compatLast)
            << false;
    }
}

void RealDraftsTest::exports()
{
    QFETCH(QString, draft);
    QFETCH(bool, compat);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, byLinks);
    QTemporaryDir output;
    ExportChoices choices;
    // compat selects Reading::Links; otherwise the export follows the window's rules by position.
    choices.reading = compat ? Reading::Links : Reading::Position;

    // The draft is passed as a folder and the output goes to a fresh temporary folder, so the file
    // check below sees only this export.
    const ExportResult result = export_subtitles(QDir(m_drafts).filePath(draft), output.path(), choices);

    QCOMPARE(result.blocks.size(), count);
    QCOMPARE(!result.readByLinks.isEmpty(), byLinks);
    // A draft with no subtitles (jy560-notext) has no first or last block. The file check still
    // runs, against an empty join.
    if (count > 0) {
        QCOMPARE(result.blocks.first(), first);
        QCOMPARE(result.blocks.last(), last);
    }
    // The file must equal the blocks joined with nothing between them, as UTF-8 passed through
    // platformText. This holds only because each block already ends in its blank line.
    QCOMPARE(readFile(QDir(output.path()).filePath(QStringLiteral("字幕.srt"))),
             platformText(result.blocks.join(QString()).toUtf8()));
}

void RealDraftsTest::encryptedDraftIsNamed()
{
    QTemporaryDir output;
    // Both readings must fail the same way for an encrypted draft.
    for (const bool compat : {false, true}) {
        ExportChoices choices;
        choices.reading = compat ? Reading::Links : Reading::Position;
        // failureOf runs the export and returns the message of its failure, so the check below can
        // look for the sentence naming the encryption.
        const QString message = failureOf(
            [&] { export_subtitles(QDir(m_drafts).filePath(QStringLiteral("encrypted-draft")), output.path(), choices); });
        QVERIFY2(message.contains(QStringLiteral("已被较新版本的剪映加密，无法读取")), qPrintable(message));
        // A failed export must leave the output folder empty, with no partial subtitle file. The
        // same folder serves both loops, so this also covers the second attempt.
        QVERIFY(QDir(output.path()).isEmpty());
    }
}

void RealDraftsTest::timelinesLayout()
{
    // The draft as CapCut 9.2 on macOS leaves it: only Timelines/, no timeline file at the top.
    QTemporaryDir folder;
    // Only project.json and the one timeline's draft_content.json are copied, so the draft folder
    // has nothing else beside Timelines.
    const QDir real(QDir(m_drafts).filePath(QStringLiteral("cc811-timelines-bilingual/Timelines")));
    const QString timeline = QStringLiteral("4E96246F-6E19-4a5c-BDE0-B25479BBD47C/draft_content.json");
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Timelines/4E96246F-6E19-4a5c-BDE0-B25479BBD47C")));
    for (const QString &file : {QStringLiteral("project.json"), timeline})
        QVERIFY(QFile::copy(real.filePath(file), folder.filePath(QStringLiteral("Timelines/") + file)));
    QTemporaryDir output;

    // Default choices, yet the result reports reading by links with Timelines named. It gives the
    // 18 blocks the bilingual draft's compat row expects, ending on the same block.
    const ExportResult result = export_subtitles(folder.path(), output.path(), ExportChoices());

    QCOMPARE(result.blocks.size(), 18);
    QVERIFY(result.readByLinks.contains(QStringLiteral("Timelines")));
    QVERIFY(result.blocks.last().startsWith(QStringLiteral("18\n00:00:46,366 --> 00:00:57,766\n8. So`ngra")));
}

void RealDraftsTest::everyTrackAlone()
{
    // Each track listed, exported alone, gives the subtitles the list counts; together they are
    // all subtitles read by links.
    const QStringList skipped{QStringLiteral("encrypted-draft"), QStringLiteral("root-jy590-index")};
    // Every draft folder except the skipped ones, so a new draft added to the folder is checked
    // here without a table entry.
    for (const QString &name : QDir(m_drafts).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(name))
            continue;
        const QString draft = QDir(m_drafts).filePath(name);
        // Reading by links lists the tracks. Each TextTrack counts its speech captions and its
        // other texts, and those counts are what single-track exports must give.
        const Subtitles linked = read_subtitles_by_links(draft);
        QTemporaryDir output;
        ExportChoices all;
        all.reading = Reading::Links;
        int total = 0;
        for (const TextTrack &track : linked.tracks) {
            ExportChoices one;
            // Only the track's number is chosen and the reading is left at its default. Each
            // single-track export must match the count from links all the same.
            one.tracks = QStringList{track.number};
            const int count = track.speechCaptions + track.otherTexts;
            QVERIFY2(export_subtitles(draft, output.path(), one).blocks.size() == count,
                     qPrintable(name + QLatin1Char(' ') + track.number));
            total += count;
        }
        // The per-track counts must add up to the export by links of all tracks, so no subtitle is
        // lost or counted twice across tracks.
        QVERIFY2(export_subtitles(draft, output.path(), all).blocks.size() == total, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(RealDraftsTest)
#include "tst_realdrafts.moc"
