/*
 * Checks how export_subtitles and hq_srt choose between link-based and positional reading, and
 * what their failures tell the user. Each test function gets its own WorkingFolder from init, and
 * init also calls writeOldOutputs so a failing export can be shown to leave earlier outputs alone.
 * Output files are read by bare names such as 字幕.srt. Data rows write one draft file and compare
 * readByLinks, the blocks and both output files. The other functions feed damaged JSON, too few
 * texts and file-system faults, and require Chinese messages that contain no English words apart
 * from the given paths.
 */
#include "draftextraction.h"
#include "jsontext.h"
#include "positionalreader.h"
#include "subtitleexport.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Selects which fault fileFaultsToldInChinese sets up. Q_DECLARE_METATYPE below lets it serve as a
// QTest data column.
enum class FileFault { DraftFileMissing, DraftFileIsAFolder, OutputBlockedByAFolder };

} // namespace

Q_DECLARE_METATYPE(FileFault)

// Which rules read a draft, and what a failure tells the user.
class DraftReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rulesChosenByTheDraft_data();
    void rulesChosenByTheDraft();
    void pathNamingAFileExportsItsFolder();
    void fewerTextsThanSegmentsWritesNothing();
    void damagedJsonNamesLineAndColumn_data();
    void damagedJsonNamesLineAndColumn();
    void fileFaultsToldInChinese_data();
    void fileFaultsToldInChinese();

private:
    // Recreated by init and released by cleanup, so no test function sees another's files.
    std::unique_ptr<WorkingFolder> m_folder;
};

void DraftReadingTest::init()
{
    m_folder = std::make_unique<WorkingFolder>();
    QVERIFY(m_folder->isValid());
    writeOldOutputs();
}

void DraftReadingTest::cleanup()
{
    // Releases the folder as soon as each test function ends, instead of when the next init
    // replaces it.
    m_folder.reset();
}

void DraftReadingTest::rulesChosenByTheDraft_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<bool>("byLinks");
    QTest::addColumn<QByteArray>("subtitles");
    QTest::addColumn<QByteArray>("text");

    // B starts at 0 and A at 2 s, but the materials list A first, so only pairing by id yields 先
    // then 后.
    const QByteArray tailTrack = trackJson("text", {segmentJson("B", "0"), segmentJson("A", "2000000")});
    // The square brackets around each text do not appear in any expected output, so reading drops
    // them.
    const QList<QByteArray> twoMaterials = {materialJson("A", fontMarkup("[后]")), materialJson("B", fontMarkup("[先]"))};
    const QByteArray byLinks = "1\n00:00:00,000 --> 00:00:01,000\n先\n\n2\n00:00:02,000 --> 00:00:03,000\n后\n\n";

    // An empty text track followed by a video track is enough to make the exporter read by links
    // on its own, and readByLinks is then non-empty.
    QTest::newRow("second track is a video: text tracks by links")
        << "draft_content.json" << draftOf({trackJson("text", {}), kVideoTrack, tailTrack}, twoMaterials) << true
        << byLinks << QByteArray("先\n后\n");
    QTest::newRow("wrong only by material_id")
        << "draft_content.json" << draftOf({kVideoTrack, tailTrack}, twoMaterials) << true << byLinks
        << QByteArray("先\n后\n");
    QTest::newRow("draft_info.json only") << "draft_info.json" << draftOf({kVideoTrack, tailTrack}, twoMaterials)
                                          << true << byLinks << QByteArray("先\n后\n");
    // The single segment's id matches the first material, so positional reading is kept. The text
    // file then lists every material, including 多余, which no segment uses, and the space-only text
    // is written as it is.
    QTest::newRow("ids agree: by position, every material in the text file")
        << "draft_content.json"
        << draftOf({kVideoTrack, trackJson("text", {segmentJson("A", "0")})},
                   {materialJson("A", fontMarkup(" ")), materialJson("B", fontMarkup("多余"))})
        << false << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n \n\n") << QByteArray(" \n多余\n");
    // Link reading drops E, whose text is only whitespace, and numbers the remaining blocks 1 and
    // 2 without a gap.
    QTest::newRow("by links: empty texts left out, numbers consecutive")
        << "draft_content.json"
        << draftOf({kVideoTrack, trackJson("text", {segmentJson("B", "0"), segmentJson("E", "1000000"),
                                                    segmentJson("A", "2000000")})},
                   {materialJson("A", fontMarkup("[后]")), materialJson("B", fontMarkup("[先]")),
                    materialJson("E", fontMarkup(" \n "))})
        << true << byLinks << QByteArray("先\n后\n");
    // Even with no text track, readByLinks is expected to be non-empty, and both files are written
    // empty.
    QTest::newRow("no text track: two empty files")
        << "draft_content.json" << draftOf({kVideoTrack, trackJson("audio", {segmentJson("M", "0")})}, {}) << true
        << QByteArray() << QByteArray();
}

void DraftReadingTest::rulesChosenByTheDraft()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, draft);
    QFETCH(bool, byLinks);
    QFETCH(QByteArray, subtitles);
    QFETCH(QByteArray, text);
    const QString folder = m_folder->filePath(QStringLiteral("草稿"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(QDir(folder).filePath(fileName), draft);

    // Default ExportChoices, so the draft alone decides which rule reads it.
    const ExportResult result = export_subtitles(folder, QString(), ExportChoices());

    // Only checks whether an explanation is present, not its wording.
    QCOMPARE(!result.readByLinks.isEmpty(), byLinks);
    QCOMPARE(result.blocks.join(QString()).toUtf8(), subtitles);
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), platformText(subtitles));
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText(text));
}

void DraftReadingTest::pathNamingAFileExportsItsFolder()
{
    const QString folder = writeDraft(m_folder->filePath(QStringLiteral("草稿")), numberedDraft(2, "第"));
    // Given the path of draft_content.json itself, hq_srt exports that file's folder.
    const std::optional<QStringList> entries = hq_srt(QDir(folder).filePath(QStringLiteral("draft_content.json")));
    QVERIFY(entries);
    QCOMPARE(entries->size(), 2);
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("第1\n第2\n"));
}

void DraftReadingTest::fewerTextsThanSegmentsWritesNothing()
{
    // The reader pairs what it can and says which subtitle lacks its text; the export adds that
    // no file was touched.
    const QString reading = failureOf([&] {
        read_by_position(
            JsonText::of(draftJson({{"0", "1"}, {"1", "1"}, {"2", "1"}}, {fontMarkup("甲"), fontMarkup("乙")}).toStdString()));
    });
    // Three segments and two texts, so the reader names the third subtitle.
    QVERIFY2(reading.contains(QStringLiteral("第 3 条字幕没有对应的文字")), qPrintable(reading));

    const QString folder = writeDraft(m_folder->filePath(QStringLiteral("草稿")),
                                      draftJson({{"0", "1"}, {"1", "1"}, {"2", "1"}}, {fontMarkup("甲"), fontMarkup("乙")}));
    const QString message = failureOf([&] { hq_srt(folder); });
    // The export reports both counts and adds that nothing was changed.
    QVERIFY2(message.contains(QStringLiteral("共有 3 条字幕，但 materials.texts 只有 2 个文本素材")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("均未改动")), qPrintable(message));
    // Outputs written by init must survive the failed export unchanged.
    QVERIFY(oldOutputsKept());
}

void DraftReadingTest::damagedJsonNamesLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("position");

    QTest::newRow("value missing after a comma") << QByteArray("{\n  \"tracks\": [\n    {},\n  ]\n}") << "第 4 行第 3 列：这里缺少值";
    // Only the line number is required for an unterminated string.
    QTest::newRow("string never closed") << QByteArray("{\"materials\": {\"texts\": [\"你好") << "第 1 行";
    // Column 15 is the opening quote of "materials", right after "[] ".
    QTest::newRow("comma missing") << QByteArray("{\"tracks\": [] \"materials\": {}}") << "第 1 行第 15 列：对象中缺少逗号";
    // Valid JSON, but no 64-bit integer holds it: told as what it is, not as damage.
    QTest::newRow("an integer of 30 digits") << QByteArray("{\"id\": \"12345678901234567890123\",\n \"n\": -123456789012345678901234567890}")
                                             << "中的整数太大（第 2 行第 7 列），超过了能读取的范围";
}

void DraftReadingTest::damagedJsonNamesLineAndColumn()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, position);
    // englishWordsIn is told to ignore this path, so only the message's own wording is checked for
    // English.
    const QString path = QStringLiteral("D:/草稿/draft_content.json");
    const QString message = failureOf([&] { read_by_position(JsonText::of(json.toStdString(), path)); });
    QVERIFY2(message.contains(position), qPrintable(message));
    QVERIFY2(englishWordsIn(message, {path}).isEmpty(), qPrintable(message));
}

void DraftReadingTest::fileFaultsToldInChinese_data()
{
    QTest::addColumn<FileFault>("fault");
    QTest::addColumn<QString>("problem");
    QTest::newRow("draft file missing") << FileFault::DraftFileMissing << "不存在";
    QTest::newRow("draft file is a folder") << FileFault::DraftFileIsAFolder << "是一个文件夹";
    QTest::newRow("output blocked by a folder") << FileFault::OutputBlockedByAFolder << "已有同名文件夹";
}

void DraftReadingTest::fileFaultsToldInChinese()
{
    QFETCH(FileFault, fault);
    QFETCH(QString, problem);
    const QString folder = m_folder->filePath(QStringLiteral("草稿"));
    QVERIFY(QDir().mkpath(folder));
    // For DraftFileMissing the folder stays empty. For DraftFileIsAFolder a folder takes the name
    // of draft_content.json.
    if (fault == FileFault::DraftFileIsAFolder)
        QVERIFY(QDir(folder).mkdir(QStringLiteral("draft_content.json")));
    if (fault == FileFault::OutputBlockedByAFolder) {
        // A valid one-subtitle draft is written first. Its existing 字幕.srt is then replaced by a
        // folder of that name, so writing the output is what fails.
        writeDraft(folder, numberedDraft(1, "字"));
        QVERIFY(QFile::remove(QStringLiteral("字幕.srt")) && QDir().mkdir(QStringLiteral("字幕.srt")));
    }
    const QString message = failureOf([&] { hq_srt(folder); });
    QVERIFY2(message.contains(problem), qPrintable(message));
    // The working folder's path may contain ASCII, so it is excluded from the check for English
    // words.
    QVERIFY2(englishWordsIn(message, {m_folder->path()}).isEmpty(), qPrintable(message));
}

QTEST_GUILESS_MAIN(DraftReadingTest)
#include "tst_draftreading.moc"
