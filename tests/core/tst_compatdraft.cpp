/*
 * Exercises export_subtitles with link-based reading on draft folders built in a new temporary
 * directory for each test function. Each data row writes draft_content.json, draft_info.json or
 * both into one draft folder and exports into a separate output folder. The returned blocks and
 * the written 字幕.srt and 文本.txt are then compared with the expected bytes. Failure rows check the
 * message and that the output folder stays empty. One test compares link reading with hq_srt on a
 * draft whose material order disagrees with its ids.
 */
#include "draftextraction.h"
#include "subtitleexport.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// The editor writes markup, JSON and plain contents; every shape must read the same.
const QByteArray kMarkupFirst = fontMarkup("先");

} // namespace

// init gives every test function a fresh temporary directory, so draft files and outputs never
// carry over between rows.
class CompatDraftTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void drafts_data();
    void drafts();
    void pairsByIdWhereThePositionalRulePairsWrongly();
    void failures_data();
    void failures();

private:
    QString writeDraftFiles(const QByteArray &content, const QByteArray &info) const;
    ExportChoices compat() const;

    // Holds both the 草稿 draft folder and the 导出 output folder. Replacing it in init destroys the
    // previous QTemporaryDir, which removes its files.
    std::unique_ptr<QTemporaryDir> m_temp;
    // init creates this folder empty, so failures() can require that an export which fails leaves
    // nothing in it.
    QString m_output;
};

void CompatDraftTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_output = m_temp->filePath(QStringLiteral("导出"));
    QVERIFY(QDir().mkpath(m_output));
}

// Writes only the files whose bytes are non-null. A default QByteArray in a data row means the
// file is absent, while a non-null empty array still creates the file. Repeated calls reuse the
// same 草稿 folder.
QString CompatDraftTest::writeDraftFiles(const QByteArray &content, const QByteArray &info) const
{
    const QString folder = m_temp->filePath(QStringLiteral("草稿"));
    QDir().mkpath(folder);
    if (!content.isNull())
        writeFile(QDir(folder).filePath(QStringLiteral("draft_content.json")), content);
    if (!info.isNull())
        writeFile(QDir(folder).filePath(QStringLiteral("draft_info.json")), info);
    return folder;
}

// Sets Reading::Links explicitly, so drafts() and failures() do not depend on which rule the
// exporter would choose by itself.
ExportChoices CompatDraftTest::compat() const
{
    ExportChoices choices;
    choices.reading = Reading::Links;
    return choices;
}

void CompatDraftTest::drafts_data()
{
    QTest::addColumn<QByteArray>("content"); // draft_content.json; null: none
    QTest::addColumn<QByteArray>("info");    // draft_info.json; null: none
    QTest::addColumn<QByteArray>("subtitles");
    QTest::addColumn<QByteArray>("text");

    // A null array, so writeDraftFiles skips that file.
    const QByteArray none;
    // Times are in microseconds: 1000000 prints as 00:00:01,000. B starts at 0 and A at 1 s, but
    // the materials list A first. Pairing by position would give 后 then 先, so the expected 先 then
    // 后 shows pairing by id.
    const QByteArray twoTexts = draftOf({kVideoTrack, trackJson("text", {segmentJson("B", "0"), segmentJson("A", "1000000")})},
                                      {materialJson("A", fontMarkup("后")), materialJson("B", kMarkupFirst)});

    QTest::newRow("materials out of order, paired by id")
        << twoTexts << none
        << srt({"00:00:00,000 --> 00:00:01,000\n先", "00:00:01,000 --> 00:00:02,000\n后"}) << QByteArray("先\n后\n");
    // Segments from both text tracks are merged by start, and the video track between them is
    // skipped. a2, a2b and b2 all start at 2 s, so a2 and a2b from the first track come before b2
    // and keep their order within the track. The 5 µs duration of a2b ends in the same millisecond
    // it starts.
    QTest::newRow("text tracks merged by start, ties by track order")
        << draftOf({trackJson("text", {segmentJson("a2", "2000000"), segmentJson("a0", "0"), segmentJson("a2b", "2000000", "5")}),
                  kVideoTrack, trackJson("text", {segmentJson("b2", "2000000"), segmentJson("b1", "1000000")})},
                 {materialJson("a0", "甲0"), materialJson("a2", "甲2"), materialJson("a2b", "甲2乙"), materialJson("b1", "乙1"),
                  materialJson("b2", "乙2")})
        << none
        << srt({"00:00:00,000 --> 00:00:01,000\n甲0", "00:00:01,000 --> 00:00:02,000\n乙1",
                "00:00:02,000 --> 00:00:03,000\n甲2", "00:00:02,000 --> 00:00:02,000\n甲2乙",
                "00:00:02,000 --> 00:00:03,000\n乙2"})
        << QByteArray("甲0\n乙1\n甲2\n甲2乙\n乙2\n");
    // The audio track and the track without a type are skipped. Only B, from the text track, is
    // exported, at 5 s.
    QTest::newRow("only tracks of type text")
        << draftOf({trackJson("audio", {segmentJson("A", "0")}), R"({"segments":[]})", trackJson("text", {segmentJson("B", "5000000")})},
                 {materialJson("A", "音频"), materialJson("B", "字幕")})
        << none << srt({"00:00:05,000 --> 00:00:06,000\n字幕"}) << QByteArray("字幕\n");
    // Markup loses its tags and has &amp; decoded to &. A JSON content gives its text field
    // unchanged, even with <b> in it. Any other content is kept verbatim, entities and < included.
    QTest::newRow("markup, JSON and plain contents")
        << draftOf({trackJson("text", {segmentJson("M", "0"), segmentJson("J", "1000000"), segmentJson("P", "2000000")})},
                 {materialJson("M", fontMarkup("猫 &amp; 狗")), materialJson("J", R"({"styles":[],"text":"新版 <b>"})"),
                  materialJson("P", "纯文本 a &amp; b <3")})
        << none
        << srt({"00:00:00,000 --> 00:00:01,000\n猫 & 狗", "00:00:01,000 --> 00:00:02,000\n新版 <b>",
                "00:00:02,000 --> 00:00:03,000\n纯文本 a &amp; b <3"})
        << QByteArray("猫 & 狗\n新版 <b>\n纯文本 a &amp; b <3\n");
    // The same material may back several segments, and each segment gives its own subtitle.
    QTest::newRow("one material shown twice")
        << draftOf({trackJson("text", {segmentJson("A", "0"), segmentJson("A", "3000000")})}, {materialJson("A", "重复")}) << none
        << srt({"00:00:00,000 --> 00:00:01,000\n重复", "00:00:03,000 --> 00:00:04,000\n重复"})
        << QByteArray("重复\n重复\n");
    // With no draft_content.json, the timeline is read from draft_info.json.
    QTest::newRow("draft_info.json where draft_content.json is missing")
        << none << draftOf({trackJson("text", {segmentJson("A", "0")})}, {materialJson("A", "信息")})
        << srt({"00:00:00,000 --> 00:00:01,000\n信息"}) << QByteArray("信息\n");
    // When both files exist, draft_content.json is read, and an unreadable draft_info.json does
    // not make the export fail.
    QTest::newRow("draft_content.json first")
        << draftOf({trackJson("text", {segmentJson("A", "0")})}, {materialJson("A", "内容")}) << QByteArray("not even JSON")
        << srt({"00:00:00,000 --> 00:00:01,000\n内容"}) << QByteArray("内容\n");
    // A start of 86400000000 µs is 24 h, and a duration of 3600000000.5 µs adds one hour. Hours
    // therefore print as 24 and 25 instead of wrapping, and a fractional duration is accepted.
    QTest::newRow("past 24 hours")
        << draftOf({trackJson("text", {segmentJson("A", "86400000000", "3600000000.5")})}, {materialJson("A", "长")}) << none
        << srt({"24:00:00,000 --> 25:00:00,000\n长"}) << QByteArray("长\n");
    // Without any text track the export succeeds, returns no blocks and writes two empty files.
    QTest::newRow("no text track") << draftOf({kVideoTrack}, {}) << none << QByteArray() << QByteArray();
    // A draft with no materials key at all still succeeds here because no text segment needs a
    // material. Compare the failure row "text materials missing".
    QTest::newRow("no text track, no materials at all") << QByteArray(R"({"tracks":[]})") << none << QByteArray()
                                                        << QByteArray();
}

void CompatDraftTest::drafts()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, subtitles);
    QFETCH(QByteArray, text);

    const QStringList blocks = export_subtitles(writeDraftFiles(content, info), m_output, compat()).blocks;

    // The joined blocks must equal the expected subtitles byte for byte. The written files are
    // compared through platformText of the same bytes.
    QCOMPARE(blocks.join(QString()).toUtf8(), subtitles);
    QCOMPARE(readFile(QDir(m_output).filePath(QStringLiteral("字幕.srt"))), platformText(subtitles));
    QCOMPARE(readFile(QDir(m_output).filePath(QStringLiteral("文本.txt"))), platformText(text));
}

void CompatDraftTest::pairsByIdWhereThePositionalRulePairsWrongly()
{
    // The editor lists materials in the order they were made, not in timeline order; the ids
    // prove position wrong, so even the window's rules read this draft by its links.
    const QString folder = writeDraftFiles(
        draftOf({kVideoTrack, trackJson("text", {segmentJson("T1", "0"), segmentJson("T0", "1000000")})},
              {materialJson("T0", fontMarkup("后说的")), materialJson("T1", fontMarkup("先说的"))}),
        QByteArray());

    // Both readers write to the same output folder and must return identical blocks.
    const std::optional<QStringList> window = hq_srt(folder, m_output);
    const ExportResult byId = export_subtitles(folder, m_output, compat());

    QVERIFY(window);
    // T1 starts at 0 but its material is listed second. 先说的 in the first block therefore shows
    // that hq_srt paired this draft by id.
    QCOMPARE(window->first(), QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n先说的\n\n"));
    QCOMPARE(byId.blocks, *window);
    QVERIFY(byId.readByLinks.isEmpty()); // asked for, so nothing to explain
}

void CompatDraftTest::failures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("message");

    const QByteArray none;
    // In timeline order, B starts at 0, 丢失 at 1 µs and A at 5 s. The missing id is therefore
    // subtitle 2, even though it sits at tracks[1].segments[1].
    QTest::newRow("material missing, named by entry number")
        << draftOf({trackJson("text", {segmentJson("A", "5000000")}), trackJson("text", {segmentJson("B", "0"), segmentJson("丢失", "1")})},
                 {materialJson("A", "甲"), materialJson("B", "乙")})
        << none
        << QStringLiteral("tracks[1].segments[1].material_id（第 2 条字幕） “丢失”在 materials.texts 中没有对应的文本素材");
    // A appears at texts[0] and texts[2]. The message names both indices, whatever lies between
    // them.
    QTest::newRow("two materials with one id")
        << draftOf({trackJson("text", {segmentJson("A", "0")})}, {materialJson("A", "甲"), materialJson("B", "乙"), materialJson("A", "丙")})
        << none << QStringLiteral("“A”在 materials.texts 中有多个文本素材（materials.texts[0] 和 [2]）");
    QTest::newRow("segment without a material id")
        << draftOf({trackJson("text", {R"({"target_timerange":{"start":0,"duration":1}})"})}, {materialJson("A", "甲")}) << none
        << QStringLiteral("tracks[0].segments[0].material_id 不存在");
    // Built by hand without any materials key. Unlike the successful "no materials" row, a text
    // segment here needs one.
    QTest::newRow("text materials missing") << QByteArray(R"({"tracks":[)" + trackJson("text", {segmentJson("A", "0")}) + "]}")
                                            << none << QStringLiteral("materials 不存在");
    // Content that parses as JSON but has no text field is refused, with the material's index in
    // the message.
    QTest::newRow("JSON content without text")
        << draftOf({trackJson("text", {segmentJson("A", "0")})}, {materialJson("A", R"({"styles":[]})")}) << none
        << QStringLiteral("materials.texts[0].content 是 JSON，但没有文字");
    // Plain text is the fallback for contents no other rule reads; refused ones must not reach it.
    QTest::newRow("content past the size limit")
        << draftOf({trackJson("text", {segmentJson("A", "0")})}, {materialJson("A", QByteArray(2 * 1024 * 1024, 'a'))}) << none
        << QStringLiteral("materials.texts[0].content 长达 2048 KB");
    QTest::newRow("negative start") << draftOf({trackJson("text", {segmentJson("A", "-1")})}, {materialJson("A", "甲")}) << none
                                    << QStringLiteral("tracks[0].segments[0].target_timerange.start 是负数");
    // 3600000000000000 µs is exactly 1000000 hours at 3600000000 µs per hour, and that duration is
    // already refused.
    QTest::newRow("beyond a million hours")
        << draftOf({trackJson("text", {segmentJson("A", "1", "3600000000000000")})}, {materialJson("A", "甲")}) << none
        << QStringLiteral("target_timerange.duration 超过 1000000 小时");
    // With neither timeline file present, the message also says the folder has no Timelines.
    QTest::newRow("neither timeline file") << none << none
                                           << QStringLiteral("draft_content.json”：不存在；草稿文件夹中也没有 draft_info.json 和 Timelines");
    // A draft_info.json whose single line is not JSON, with no draft_content.json beside it, is
    // reported as encrypted by a newer editor rather than as damaged JSON.
    QTest::newRow("encrypted draft_info.json") << none << QByteArray("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=\n")
                                               << QStringLiteral("draft_info.json”已被较新版本的剪映加密，无法读取");
}

void CompatDraftTest::failures()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, info);
    QFETCH(QString, message);
    const QString folder = writeDraftFiles(content, info);

    // The message is matched by substring, so surrounding text such as paths may vary.
    const QString failure = failureOf([&] { export_subtitles(folder, m_output, compat()); });
    QVERIFY2(failure.contains(message), qPrintable(failure));
    // A failed export must not leave a partial 字幕.srt or 文本.txt behind.
    QVERIFY(QDir(m_output).isEmpty());
}

QTEST_GUILESS_MAIN(CompatDraftTest)
#include "tst_compatdraft.moc"
