#include "draftextraction.h"
#include "extractionerror.h"
#include "subtitleexport.h"
#include "subtitletime.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// What current editors write beyond plain text tracks: compound clips, text templates, the
// Timelines layout, and track choice.
namespace {

// A segment showing the compound clip `clipId` from `start` for `duration` on the outer timeline,
// beginning `sourceStart` into the clip, played at `speed`. Editors name the clip among the
// segment's extra material references; the material itself is a video made for the clip.
QByteArray clipSegment(const QByteArray &clipId, const QByteArray &start, const QByteArray &duration,
                       const QByteArray &sourceStart = "0", const QByteArray &speed = "1.0")
{
    return R"({"material_id":"video-of-)" + clipId + R"(","extra_material_refs":["anim",")" + clipId
        + R"("],"target_timerange":{"start":)" + start + R"(,"duration":)" + duration
        + R"(},"source_timerange":{"start":)" + sourceStart + R"(,"duration":)" + duration + R"(},"speed":)" + speed
        + "}";
}

QByteArray clipMaterial(const QByteArray &id, const QByteArray &draft)
{
    return R"({"id":")" + id + R"(","type":"combination","name":"复合片段1","draft":)" + draft + "}";
}

// A draft with text materials, compound clips and text templates.
QByteArray draftWith(const QList<QByteArray> &tracks, const QList<QByteArray> &texts, const QList<QByteArray> &clips = {},
                     const QList<QByteArray> &templates = {})
{
    return R"({"materials":{"texts":[)" + texts.join(',') + R"(],"drafts":[)" + clips.join(',')
        + R"(],"text_templates":[)" + templates.join(',') + R"(]},"tracks":[)" + tracks.join(',') + "]}";
}

QByteArray templateJson(const QByteArray &id, const QList<QByteArray> &textIds)
{
    QList<QByteArray> resources;
    for (const QByteArray &textId : textIds)
        resources.append(R"({"text_material_id":")" + textId + R"("})");
    return R"({"id":")" + id + R"(","text_info_resources":[)" + resources.join(',') + "]}";
}

// A draft folder's files, by their paths inside it.
using DraftFiles = QList<std::pair<QString, QByteArray>>;

// A clip whose draft holds one subtitle, "内", from 1 s to 3 s.
const QByteArray kInner = draftWith({trackJson("text", {segmentJson("in", "1000000", "2000000")})}, {materialJson("in", "内")});

// Clips nested `depth` deep, each on the first track of the one outside it.
QByteArray nestedClips(int depth)
{
    QByteArray draft = kInner;
    for (int level = 0; level < depth; ++level) {
        const QByteArray id = "clip" + QByteArray::number(level);
        draft = draftWith({trackJson("video", {clipSegment(id, "0", "10000000")})}, {}, {clipMaterial(id, draft)});
    }
    return draft;
}

} // namespace

Q_DECLARE_METATYPE(DraftFiles)

class LinkReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void drafts_data();
    void drafts();
    void failures_data();
    void failures();
    void timelineFile_data();
    void timelineFile();
    void dayRuleKeptOutsideCompat();
    void tracksListedAndChosen();

private:
    QString writeFiles(const DraftFiles &files) const;

    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_output;
};

void LinkReadingTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_output = m_temp->filePath(QStringLiteral("导出"));
    QVERIFY(QDir().mkpath(m_output));
}

// Writes the files of a draft folder, by their paths inside it; returns the folder.
QString LinkReadingTest::writeFiles(const DraftFiles &files) const
{
    const QString folder = m_temp->filePath(QStringLiteral("草稿"));
    for (const auto &[name, bytes] : files) {
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, bytes);
    }
    QDir().mkpath(folder);
    return folder;
}

void LinkReadingTest::drafts_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<bool>("compat"); // false: the window's rules, which must fall back to links
    QTest::addColumn<QByteArray>("subtitles");

    QTest::newRow("a clip's subtitle at its outer time, sorted with the others")
        << draftWith({kVideoTrack, trackJson("text", {segmentJson("out", "0"), segmentJson("late", "20000000")}),
                      trackJson("video", {clipSegment("C", "10000000", "5000000")})},
                     {materialJson("out", "外"), materialJson("late", "后")}, {clipMaterial("C", kInner)})
        << true
        << srt({"00:00:00,000 --> 00:00:01,000\n外", "00:00:11,000 --> 00:00:13,000\n内",
                "00:00:20,000 --> 00:00:21,000\n后"});
    // Outer clip: 10 s on, 4 s into its draft, at double speed. Inner clip, inside it: 6 s on.
    // 内 from 1 s to 3 s of the inner clip is 7 s to 9 s of the outer one, shown at
    // 10 + (7 − 4) / 2 to 10 + (9 − 4) / 2.
    QTest::newRow("nested clips, speed 2 and a source start")
        << draftWith({trackJson("video", {clipSegment("outer", "10000000", "10000000", "4000000", "2.0")})}, {},
                     {clipMaterial("outer", draftWith({trackJson("video", {clipSegment("inner", "6000000", "20000000")})},
                                                      {}, {clipMaterial("inner", kInner)}))})
        << true << srt({"00:00:11,500 --> 00:00:12,500\n内"});
    QTest::newRow("subtitles cut to what the clip shows, dropped when nothing is left")
        << draftWith({trackJson("video", {clipSegment("C", "10000000", "2000000", "500000")})}, {},
                     {clipMaterial("C", draftWith({trackJson("text", {segmentJson("a", "0", "1000000"),
                                                                       segmentJson("b", "2000000", "3000000"),
                                                                       segmentJson("c", "3000000", "1000000")})},
                                                  {materialJson("a", "前"), materialJson("b", "跨"), materialJson("c", "外")}))})
        << true << srt({"00:00:10,000 --> 00:00:10,500\n前", "00:00:11,500 --> 00:00:12,000\n跨"});
    QTest::newRow("clips nested 8 deep") << nestedClips(8) << true << srt({"00:00:01,000 --> 00:00:03,000\n内"});
    QTest::newRow("a clip named by material_id")
        << draftWith({R"({"type":"video","segments":[{"material_id":"C","target_timerange":{"start":5000000,"duration":5000000}}]})"},
                     {}, {clipMaterial("C", kInner)})
        << true << srt({"00:00:06,000 --> 00:00:08,000\n内"});
    QTest::newRow("one track holding only a clip: read by links in the window's mode too")
        << draftWith({trackJson("video", {clipSegment("C", "0", "9000000")})}, {}, {clipMaterial("C", kInner)}) << false
        << srt({"00:00:01,000 --> 00:00:03,000\n内"});
    QTest::newRow("a text template's text materials, joined by a line break")
        << draftWith({trackJson("text", {segmentJson("T", "0"), segmentJson("B", "2000000")})},
                     {materialJson("A", "标题"), materialJson("B", "副标题")}, {}, {templateJson("T", {"A", "B"})})
        << true << srt({"00:00:00,000 --> 00:00:01,000\n标题\n副标题", "00:00:02,000 --> 00:00:03,000\n副标题"});
    QTest::newRow("a missing start counts as 0")
        << draftWith({trackJson("text", {R"({"material_id":"A","target_timerange":{"duration":1500000}})"})},
                     {materialJson("A", "零")})
        << true << srt({"00:00:00,000 --> 00:00:01,500\n零"});
    // Speech captions keep the unsplit sentence in `words`; the caption is its own content.
    QTest::newRow("a caption's content, never its words")
        << draftWith({trackJson("text", {segmentJson("A", "0")})},
                     {R"({"id":"A","type":"subtitle","content":"{\"text\":\"young people\"}",)"
                      R"("words":{"text":["young","people","wander"],"start_time":[0,1,2],"end_time":[1,2,3]}})"})
        << true << srt({"00:00:00,000 --> 00:00:01,000\nyoung people"});
}

void LinkReadingTest::drafts()
{
    QFETCH(QByteArray, draft);
    QFETCH(bool, compat);
    QFETCH(QByteArray, subtitles);
    ExportChoices choices;
    choices.reading = compat ? Reading::Links : Reading::Position;

    const ExportResult result = export_subtitles(writeFiles({{QStringLiteral("draft_content.json"), draft}}), m_output, choices);

    QCOMPARE(result.blocks.join(QString()).toUtf8(), subtitles);
    QCOMPARE(!result.readByLinks.isEmpty(), !compat);
}

void LinkReadingTest::failures_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QString>("message");

    // JSON cannot hold a loop, but a clip's draft can name a clip of the same id inside it, over
    // and over: that is no clip the editor can make.
    QTest::newRow("a clip inside itself")
        << draftWith({trackJson("video", {clipSegment("C", "0", "9000000")})}, {},
                     {clipMaterial("C", draftWith({trackJson("video", {clipSegment("C", "0", "9000000")})}, {},
                                                  {clipMaterial("C", kInner)}))})
        << QStringLiteral("materials.drafts[0].draft.tracks[0].segments[0] 引用的复合片段“C”就是它所在的复合片段");
    QTest::newRow("clips nested past 8 levels") << nestedClips(9) << QStringLiteral("复合片段嵌套超过 8 层");
    QTest::newRow("a template's text material missing")
        << draftWith({trackJson("text", {segmentJson("T", "0")})}, {materialJson("A", "甲")}, {}, {templateJson("T", {"A", "丢"})})
        << QStringLiteral("materials.text_templates[0].text_info_resources[1].text_material_id（第 1 条字幕） "
                          "“丢”是文字模板“T”用到的文本素材，但在 materials.texts 中不存在");
    QTest::newRow("a missing duration")
        << draftWith({trackJson("text", {R"({"material_id":"A","target_timerange":{"start":0}})"})}, {materialJson("A", "甲")})
        << QStringLiteral("tracks[0].segments[0].target_timerange.duration 不存在");
    QTest::newRow("a clip at speed 0")
        << draftWith({trackJson("video", {clipSegment("C", "0", "9000000", "0", "0")})}, {}, {clipMaterial("C", kInner)})
        << QStringLiteral("tracks[0].segments[0].speed 不是正数");
    QTest::newRow("a material missing inside a clip, named by its place")
        << draftWith({trackJson("video", {clipSegment("C", "0", "9000000")})}, {},
                     {clipMaterial("C", draftWith({trackJson("text", {segmentJson("丢", "0")})}, {}))})
        << QStringLiteral("materials.drafts[0].draft.tracks[0].segments[0].material_id（第 1 条字幕） “丢”在 materials.texts 中");
    // Places are spelled only for a message; these are made long after the segment was read.
    QTest::newRow("a material without content")
        << draftWith({trackJson("text", {segmentJson("A", "0")})}, {R"({"id":"B"})", R"({"type":"text","id":"A"})"})
        << QStringLiteral("materials.texts[1].content 不存在");
    QTest::newRow("a content that is no text")
        << draftWith({trackJson("text", {segmentJson("A", "0")})}, {R"({"id":"A","content":7,"type":"text"})"})
        << QStringLiteral("materials.texts[0].content 不是字符串");
    QTest::newRow("JSON content without text inside a clip, named by its place")
        << draftWith({trackJson("video", {clipSegment("C", "0", "9000000")})}, {},
                     {clipMaterial("C",
                                   draftWith({trackJson("text", {segmentJson("A", "0")})},
                                             {materialJson("B", "乙"), materialJson("A", R"({"styles":[]})")}))})
        << QStringLiteral("materials.drafts[0].draft.materials.texts[1].content 是 JSON，但没有文字");
}

void LinkReadingTest::failures()
{
    QFETCH(QByteArray, draft);
    QFETCH(QString, message);
    ExportChoices choices;
    choices.reading = Reading::Links;

    const QString failure
        = failureOf([&] { export_subtitles(writeFiles({{QStringLiteral("draft_content.json"), draft}}), m_output, choices); });
    QVERIFY2(failure.contains(message), qPrintable(failure));
    QVERIFY(QDir(m_output).isEmpty());
}

void LinkReadingTest::timelineFile_data()
{
    QTest::addColumn<DraftFiles>("files");
    QTest::addColumn<QString>("outcome"); // the one subtitle's text, or a part of the message

    const auto draftSaying = [](const QByteArray &text) {
        return draftWith({trackJson("text", {segmentJson("A", "0")})}, {materialJson("A", text)});
    };
    const QString project = QStringLiteral("Timelines/project.json");
    const QByteArray naming = R"({"main_timeline_id":"4E96-main","timelines":[{"id":"4E96-main"},{"id":"other"}]})";
    const QString main = QStringLiteral("Timelines/4E96-main/");

    QTest::newRow("draft_info.json before Timelines")
        << DraftFiles{{QStringLiteral("draft_info.json"), draftSaying("信息")},
                                                 {project, naming},
                                                 {main + QStringLiteral("draft_content.json"), draftSaying("时间线")}}
        << QStringLiteral("信息");
    QTest::newRow("no timeline file at the top: the main timeline")
        << DraftFiles{{project, naming},
                                                 {QStringLiteral("Timelines/other/draft_content.json"), draftSaying("别的")},
                                                 {main + QStringLiteral("draft_info.json"), draftSaying("主信息")},
                                                 {main + QStringLiteral("draft_content.json"), draftSaying("主时间线")}}
        << QStringLiteral("主时间线");
    QTest::newRow("its draft_info.json")
        << DraftFiles{{project, naming}, {main + QStringLiteral("draft_info.json"), draftSaying("主信息")}}
        << QStringLiteral("主信息");
    // JianyingPro 6 and later encrypt draft_content.json; some keep a plain timeline file beside it.
    const QByteArray encrypted = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=\n";
    QTest::newRow("an encrypted draft_content.json passed over for draft_info.json")
        << DraftFiles{{QStringLiteral("draft_content.json"), encrypted}, {QStringLiteral("draft_info.json"), draftSaying("信息")}}
        << QStringLiteral("信息");
    QTest::newRow("encrypted files at the top passed over for the main timeline")
        << DraftFiles{{QStringLiteral("draft_content.json"), encrypted},
                      {QStringLiteral("draft_info.json"), encrypted},
                      {project, naming},
                      {main + QStringLiteral("draft_content.json"), draftSaying("主时间线")}}
        << QStringLiteral("主时间线");
    QTest::newRow("every timeline file encrypted: what the user can do")
        << DraftFiles{{QStringLiteral("draft_content.json"), encrypted},
                      {project, naming},
                      {main + QStringLiteral("draft_content.json"), encrypted}}
        << QStringLiteral("已被较新版本的剪映加密，无法读取（剪映 6.0 起会加密草稿）。可以在剪映中直接导出字幕，或用 6.0 之前的剪映打开这个草稿，或改用 CapCut");
    QTest::newRow("project.json naming a missing timeline")
        << DraftFiles{{project, naming}}
        << QDir::toNativeSeparators(QStringLiteral("草稿/Timelines/4E96-main"))
               + QStringLiteral("”中既没有 draft_content.json，也没有 draft_info.json");
    QTest::newRow("a timeline id that leaves the folder")
        << DraftFiles{{project, R"({"main_timeline_id":"../.."})"}}
        << QStringLiteral("main_timeline_id “../..”不是有效的时间线 id");
    QTest::newRow("project.json without the main timeline")
        << DraftFiles{{project, R"({"timelines":[]})"}} << QStringLiteral("main_timeline_id 不存在");
}

void LinkReadingTest::timelineFile()
{
    QFETCH(DraftFiles, files);
    QFETCH(QString, outcome);
    const QString folder = writeFiles(files);

    for (const bool compat : {false, true}) {
        ExportChoices choices;
        choices.reading = compat ? Reading::Links : Reading::Position;
        try {
            const ExportResult result = export_subtitles(folder, m_output, choices);
            QCOMPARE(result.blocks, QStringList{QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n%1\n\n").arg(outcome)});
            QVERIFY(!result.readByLinks.isEmpty() || compat); // never by position: the rules were made for the top file
            // Which encrypted files were passed over is told, and only then.
            const bool encryptedThere = files.front().second.startsWith("QUJD");
            QCOMPARE(result.passedOver.contains(QStringLiteral("draft_content.json")), encryptedThere);
            QCOMPARE(result.notes.contains(result.passedOver), encryptedThere);
        } catch (const ExtractionError &error) {
            QVERIFY2(error.message().contains(outcome), qPrintable(error.message()));
        }
    }
}

void LinkReadingTest::dayRuleKeptOutsideCompat()
{
    // The second track is a video, so the window's rules read by links; that mends the pairing,
    // not the day rule.
    const QString folder = writeFiles(
        {{QStringLiteral("draft_content.json"),
          draftWith({kVideoTrack, kVideoTrack, trackJson("text", {segmentJson("A", "90000000000")})}, {materialJson("A", "晚")})}});
    // A subtitle at 25 hours is not exported by the window's rules.
    QCOMPARE(failureOf([&] { hq_srt(folder, m_output); }), over_24_hours_message());
    QVERIFY(QDir(m_output).isEmpty());

    ExportChoices compat;
    compat.reading = Reading::Links;
    QCOMPARE(export_subtitles(folder, m_output, compat).blocks,
             QStringList{QStringLiteral("1\n25:00:00,000 --> 25:00:01,000\n晚\n\n")});
}

void LinkReadingTest::tracksListedAndChosen()
{
    const QByteArray text = R"({"id":"t","type":"text","content":"标题"})";
    const QString folder = writeFiles(
        {{QStringLiteral("draft_content.json"),
          draftWith({trackJson("video", {clipSegment("C", "0", "9000000")}), kVideoTrack,
                     trackJson("text", {segmentJson("a", "5000000"), segmentJson("t", "0")}), trackJson("text", {})},
                    {materialJson("a", "识别"), text}, {clipMaterial("C", kInner)})}});

    const Subtitles draft = read_subtitles_by_links(folder);
    QStringList numbers;
    for (const TextTrack &track : draft.tracks)
        numbers.append(QStringLiteral("%1:%2+%3").arg(track.number).arg(track.speechCaptions).arg(track.otherTexts));
    QCOMPARE(numbers, (QStringList{QStringLiteral("1.1:1+0"), QStringLiteral("3:1+1"), QStringLiteral("4:0+0")}));

    ExportChoices choices;
    choices.tracks = QStringList{QStringLiteral("1.1")};
    QCOMPARE(export_subtitles(folder, m_output, choices).blocks,
             QStringList{QStringLiteral("1\n00:00:01,000 --> 00:00:03,000\n内\n\n")});

    choices.tracks = QStringList{QStringLiteral("3"), QStringLiteral("2")};
    try {
        export_subtitles(folder, m_output, choices);
        QFAIL("a track the draft lacks was exported");
    } catch (const ChoiceError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("没有编号为 2 的文字轨道；文字轨道的编号有：1.1、3、4")),
                 qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(LinkReadingTest)
#include "tst_linkreading.moc"
