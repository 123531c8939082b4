/*
 * Feeds hq_srt drafts shaped to break a reader, and index entries that point at the wrong thing.
 * Each case needs a refusal whose message contains the expected text, with the old outputs still
 * in place. draftWith builds a small valid draft with one member swapped for a given value, so
 * refusedWithAMessage_data can put each wrong value into each member the export reads.
 * badDraftFolderInTheIndex writes a root_meta_info.json naming a chosen path, checks that
 * draft_folder_from_index returns it, then exports from it. init writes the old outputs before
 * every test.
 */
#include "draftextraction.h"
#include "draftsindex.h"
#include "testsupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// A well-formed draft in which one member's value is replaced by `value`.
QByteArray draftWith(const QByteArray &member, const QByteArray &value)
{
    // The default draft: an empty first track, a second track with one segment starting at 0 and
    // lasting 1000, and one text to match it.
    QByteArray tracks = R"([{"segments":[]},{"segments":[{"target_timerange":{"start":0,"duration":1000}}]}])";
    QByteArray texts = R"([{"content":"<font>x</font>"}])";
    // Each branch after tracks rebuilds only the level around the named member and keeps an empty
    // first track, so the member sits in tracks[1]. For start and duration the other is set to 0,
    // so start = true gives {"start":true,"duration":0}.
    if (member == "tracks")
        tracks = value;
    else if (member == "segments")
        tracks = R"([{},{"segments":)" + value + "}]";
    else if (member == "target_timerange")
        tracks = R"([{},{"segments":[{"target_timerange":)" + value + "}]}]";
    else if (member == "start" || member == "duration")
        tracks = R"([{},{"segments":[{"target_timerange":{")" + member + "\":" + value + R"(,")"
            + (member == "start" ? "duration" : "start") + R"(":0}}]}])";
    else if (member == "texts")
        texts = value;
    else if (member == "content")
        texts = R"([{"content":)" + value + "}]";
    // Built after texts, so a texts or content value lands inside materials unless materials
    // itself is replaced.
    QByteArray materials = R"({"texts":)" + texts + "}";
    if (member == "materials")
        materials = value;
    return R"({"tracks":)" + tracks + R"(,"materials":)" + materials + "}";
}

// What the index's draft_fold_path names instead of a draft folder.
enum class FolderTarget { AFile, TheIndexItself, TheDraftsRoot, AFolderWhoseDraftFileIsAFolder };

} // namespace

Q_DECLARE_METATYPE(FolderTarget)

class HostileDraftsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedWithAMessage_data();
    void refusedWithAMessage();
    void badDraftFolderInTheIndex_data();
    void badDraftFolderInTheIndex();

private:
    void expectFailureKeepingOutputs(const QString &folder, const QString &message);

    std::unique_ptr<WorkingFolder> m_folder;
};

void HostileDraftsTest::init()
{
    m_folder = std::make_unique<WorkingFolder>();
    QVERIFY(m_folder->isValid());
    writeOldOutputs();
}

void HostileDraftsTest::cleanup()
{
    m_folder.reset();
}

// Exports into the current folder; exactly two files must remain there, the old outputs, so no
// temporary file was left behind.
void HostileDraftsTest::expectFailureKeepingOutputs(const QString &folder, const QString &message)
{
    const QString failure = failureOf([&] { hq_srt(folder); });
    QVERIFY2(failure.contains(message), qPrintable(failure));
    QVERIFY(oldOutputsKept());
    QCOMPARE(QDir().entryList(QDir::Files).size(), 2);
}

void HostileDraftsTest::refusedWithAMessage_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QString>("message");

    // 100,000 opening brackets then as many closing ones: well formed, and refused for depth
    // alone.
    QTest::newRow("JSON nested 100,000 deep")
        << R"({"tracks":)" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}" << QStringLiteral("嵌套层数过多");
    // Replacing every xxx in 300,000 x's gives 100,000 unclosed <b> tags after <font>, far past
    // the 4096 marks the message names.
    QTest::newRow("content nested 100,000 elements deep")
        << draftWith("content", jsonString("<font>" + QByteArray(100'000 * 3, 'x').replace("xxx", "<b>") + "深"))
        << QStringLiteral("materials.texts[0].content 含有超过 4096 个标记");
    // 10 × 1024 × 1024 bytes of content shows in the message as 10240 KB.
    QTest::newRow("10 MB content")
        << draftWith("content", jsonString("<font>" + QByteArray(10 * 1024 * 1024, 'a') + "</font>"))
        << QStringLiteral("materials.texts[0].content 长达 10240 KB");
    QTest::newRow("invalid UTF-8 in a string") << draftWith("content", "\"<font>\xC3\x28</font>\"")
                                               << QStringLiteral("不是 UTF-8 文本");
    // The explicit length keeps the NUL and the bytes after it, which the const char * constructor
    // would stop before.
    QTest::newRow("NUL byte in a string") << draftWith("content", QByteArray("\"<font>a\0b</font>\"", 18))
                                          << QStringLiteral("不是有效的 JSON");
    // 14 bytes, with the NUL outside any string.
    QTest::newRow("NUL byte between members") << QByteArray("{\"tracks\":[]\0}", 14) << QStringLiteral("不是有效的 JSON");
    QTest::newRow("draft file empty") << QByteArray() << QStringLiteral("文件是空的");
    // Whitespace alone gets a message naming the draft file, not the empty-file one.
    QTest::newRow("draft file only blanks") << QByteArray(" \n\t ") << QStringLiteral("草稿文件");

    // Every member the export reads, holding each kind of wrong value.
    const QList<QPair<QByteArray, QString>> wrongValues{
        {"\"1\"", QString()}, {"true", QString()}, {"null", QString()}, {"1e999", QStringLiteral("不是有效的 JSON")}};
    const QList<QPair<QByteArray, QString>> members{
        {"tracks", QStringLiteral("tracks 不是数组")},
        {"segments", QStringLiteral("tracks[1].segments 不是数组")},
        {"target_timerange", QStringLiteral("tracks[1].segments[0].target_timerange 不是对象")},
        {"start", QStringLiteral("target_timerange.start（第 1 条字幕） 不是数字")},
        {"duration", QStringLiteral("target_timerange.duration（第 1 条字幕） 不是数字")},
        {"materials", QStringLiteral("materials 不是对象")},
        {"texts", QStringLiteral("materials.texts 不是数组")},
        {"content", QStringLiteral("materials.texts[0].content 不是字符串")},
    };
    // Each of the eight members gets one row per wrong value plus one row with the member absent,
    // 40 rows in all. A string, true or null gets the member's type message; 1e999, beyond the
    // range of a double, gets the invalid-JSON message.
    for (const auto &member : members) {
        for (const auto &value : wrongValues) {
            // A text in a content is the wrong kind of text, not the wrong type.
            const QString expected = member.first == "content" && value.first == "\"1\""
                ? QStringLiteral("materials.texts[0].content 里没有 font 元素")
                : value.second.isEmpty() ? member.second : value.second;
            // Rows are named from member and value, such as start = null.
            QTest::addRow("%s = %s", member.first.constData(), value.first.constData())
                << draftWith(member.first, value.first) << expected;
        }
        // Value 0 writes "member":0, and renaming it to "other" removes the member while the JSON
        // stays valid. The type message's tail becomes 不存在, so tracks 不是数组 becomes tracks 不存在.
        QTest::addRow("%s absent", member.first.constData())
            << draftWith(member.first, "0").replace("\"" + member.first + "\":0", "\"other\":0")
            << QString(member.second).replace(QRegularExpression(QStringLiteral(" 不是.*$")), QStringLiteral(" 不存在"));
    }
}

void HostileDraftsTest::refusedWithAMessage()
{
    QFETCH(QByteArray, draft);
    QFETCH(QString, message);
    // The draft is written into a folder named 草稿 inside the working folder, and that folder is
    // what the export gets.
    expectFailureKeepingOutputs(writeDraft(m_folder->filePath(QStringLiteral("草稿")), draft), message);
}

void HostileDraftsTest::badDraftFolderInTheIndex_data()
{
    QTest::addColumn<FolderTarget>("target");
    QTest::addColumn<QString>("message");
    // A file names the folder holding it, which here holds no draft.
    QTest::newRow("a file") << FolderTarget::AFile << QStringLiteral("无法打开草稿文件");
    QTest::newRow("the index itself") << FolderTarget::TheIndexItself << QStringLiteral("无法打开草稿文件");
    QTest::newRow("the drafts root") << FolderTarget::TheDraftsRoot << QStringLiteral("无法打开草稿文件");
    QTest::newRow("a draft file that is a folder")
        << FolderTarget::AFolderWhoseDraftFileIsAFolder << QStringLiteral("是一个文件夹，不是文件");
}

void HostileDraftsTest::badDraftFolderInTheIndex()
{
    QFETCH(FolderTarget, target);
    QFETCH(QString, message);
    const QString root = m_folder->filePath(QStringLiteral("root"));
    const QString index = root + QStringLiteral("/root_meta_info.json");
    // Starts as the index's own path, which serves TheIndexItself, the one target no branch below
    // changes.
    QString named = index;
    QVERIFY(QDir().mkpath(root));
    if (target == FolderTarget::AFile) {
        named = m_folder->filePath(QStringLiteral("notes.txt"));
        writeFile(named, "x");
    } else if (target == FolderTarget::TheDraftsRoot) {
        named = root;
    } else if (target == FolderTarget::AFolderWhoseDraftFileIsAFolder) {
        named = m_folder->filePath(QStringLiteral("草稿"));
        // Creates a folder named draft_content.json inside the named folder.
        QVERIFY(QDir().mkpath(named + QStringLiteral("/draft_content.json")));
    }
    // One index entry whose middle field is the chosen path, with the other two fields empty.
    writeFile(index, indexJson({{QByteArray(), named, QByteArray()}}));

    const QString folder = draft_folder_from_index(root);
    // The index lookup returns the path unchanged, so the refusal comes from the export alone.
    QCOMPARE(folder, named);
    expectFailureKeepingOutputs(folder, message);
}

QTEST_GUILESS_MAIN(HostileDraftsTest)
#include "tst_hostiledrafts.moc"
