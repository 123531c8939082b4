/*
 * Tests reading the editor's drafts index. draft_folder_from_index finds an index file in a root
 * folder and returns the first draft's folder. read_drafts_index parses every entry of
 * all_draft_store. first_draft_folder takes the first entry of that result. Decoy files and
 * folders in the root show which names count as an index. Failures are matched by substring and
 * must name the index path with native separators.
 */
#include "draftsindex.h"
#include "jsontext.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// A two-entry index whose first entry is firstPath, so the returned folder shows which index file
// was chosen. The second entry's path is never expected.
QByteArray twoDraftIndex(const QString &firstPath)
{
    return indexJson({{"一", firstPath, QByteArray()}, {"二", QStringLiteral("D:/第二个草稿"), QByteArray()}});
}

} // namespace

class DraftsIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void findsTheFirstDraft_data();
    void findsTheFirstDraft();
    void failures_data();
    void failures();
    void everyEntryRead();
    void missingOrWrongRoot();
};

void DraftsIndexTest::findsTheFirstDraft_data()
{
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QByteArray>("indexContent");
    QTest::addColumn<bool>("trailingSlash");
    QTest::addColumn<QString>("draftFolder");

    // Paths come back exactly as stored, spaces and backslashes included.
    QTest::newRow("the editor's index") << "root_meta_info.json" << twoDraftIndex(QStringLiteral("C:/草稿/我的 视频")) << true
                                        << QStringLiteral("C:/草稿/我的 视频");
    QTest::newRow("root without a final slash") << "root_meta_info.json" << twoDraftIndex(QStringLiteral("D:\\草稿\\甲")) << false
                                                << QStringLiteral("D:\\草稿\\甲");
    // A name counts as an index when it contains .json anywhere, not only at its end.
    QTest::newRow("a name that only contains .json") << "index.json.bak" << twoDraftIndex(QStringLiteral("E:/备份")) << true
                                                     << QStringLiteral("E:/备份");
    QTest::newRow("hidden index") << ".drafts.json" << twoDraftIndex(QStringLiteral("F:/隐藏")) << true << QStringLiteral("F:/隐藏");
    // A UTF-8 byte-order mark before the JSON is accepted.
    QTest::newRow("byte-order mark") << "root_meta_info.json" << QByteArray("\xEF\xBB\xBF") + twoDraftIndex(QStringLiteral("G:/记事本"))
                                     << true << QStringLiteral("G:/记事本");
}

void DraftsIndexTest::findsTheFirstDraft()
{
    QFETCH(QString, indexName);
    QFETCH(QByteArray, indexContent);
    QFETCH(bool, trailingSlash);
    QFETCH(QString, draftFolder);
    QTemporaryDir root;
    writeFile(root.filePath(indexName), indexContent);
    // Names without ".json" (or with other case) are never taken, whatever the listing order.
    writeFile(root.filePath(QStringLiteral("INDEX.JSON")), twoDraftIndex(QStringLiteral("Z:/大写")));
    writeFile(root.filePath(QStringLiteral("notes.txt")), "{}");
    // A plain text file and a draft-like subfolder must not be taken either.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("某个草稿")));

    // The root path works with or without a final slash.
    QCOMPARE(draft_folder_from_index(root.path() + (trailingSlash ? QStringLiteral("/") : QString())), draftFolder);
}

void DraftsIndexTest::failures_data()
{
    QTest::addColumn<QByteArray>("indexContent");
    QTest::addColumn<QString>("message");

    QTest::newRow("not JSON") << QByteArray("{\"all_draft_store\":[") << QStringLiteral("不是有效的 JSON");
    QTest::newRow("not an object") << QByteArray("[1]") << QStringLiteral("顶层 不是对象");
    QTest::newRow("no draft list") << QByteArray(R"({"drafts":[]})") << QStringLiteral("all_draft_store 不存在");
    QTest::newRow("draft list not an array") << QByteArray(R"({"all_draft_store":{}})")
                                             << QStringLiteral("all_draft_store 不是数组");
    // An empty list is reported as having no drafts yet, not as a format error.
    QTest::newRow("no drafts") << QByteArray(R"({"all_draft_store":[]})") << QStringLiteral("还没有草稿");
    QTest::newRow("first draft not an object") << QByteArray(R"({"all_draft_store":["C:/x"]})")
                                               << QStringLiteral("all_draft_store[0] 不是对象");
    QTest::newRow("no folder path") << QByteArray(R"({"all_draft_store":[{"draft_name":"x"}]})")
                                    << QStringLiteral("all_draft_store[0].draft_fold_path 不存在");
    QTest::newRow("folder path not text") << QByteArray(R"({"all_draft_store":[{"draft_fold_path":null}]})")
                                          << QStringLiteral("draft_fold_path 不是字符串");
}

void DraftsIndexTest::failures()
{
    QFETCH(QByteArray, indexContent);
    QFETCH(QString, message);
    // Only used in messages. The check below expects it with native separators, so on Windows the
    // slashes become backslashes.
    const QString path = QStringLiteral("C:/草稿根目录/root_meta_info.json");

    const QString failure
        = failureOf([&] { first_draft_folder(read_drafts_index(JsonText::of(indexContent.toStdString(), path))); });
    QVERIFY2(failure.contains(message), qPrintable(failure));
    QVERIFY2(failure.contains(QDir::toNativeSeparators(path)), qPrintable(failure));
}

void DraftsIndexTest::everyEntryRead()
{
    // One reader for every use: listing needs every entry, the automatic export the first alone.
    const DraftsIndex index = read_drafts_index(JsonText::of(
        R"({"all_draft_store":[{"draft_fold_path":"C:/草稿/甲","draft_name":7,"tm_draft_modified":1765803600000000},)"
        R"("坏的",{"draft_name":"无路径"},{"draft_fold_path":"D:\\草稿\\乙\\","draft_name":null}]})"));

    // All four entries are kept. Bad entries carry a problem instead of failing the whole read.
    QCOMPARE(index.drafts.size(), size_t(4));
    QCOMPARE(index.drafts[0].name, QStringLiteral("甲")); // a name that is no text: the folder's
    // The modification time is kept as a 64-bit integer, since 1765803600000000 does not fit in 32
    // bits.
    QCOMPARE(index.drafts[0].modified, std::optional<qint64>(1765803600000000));
    QVERIFY(index.drafts[0].problem.isEmpty());
    QVERIFY(index.drafts[1].problem.contains(QStringLiteral("all_draft_store[1] 不是对象")));
    QVERIFY(index.drafts[2].problem.contains(QStringLiteral("all_draft_store[2].draft_fold_path 不存在")));
    // Entry 3 has a null name and a trailing backslash, and its name is still 乙, the last folder
    // in the path.
    QCOMPARE(index.drafts[3].name, QStringLiteral("乙"));
    // Entry 0 is valid, so first_draft_folder returns its path as stored.
    QCOMPARE(first_draft_folder(index), QStringLiteral("C:/草稿/甲"));
}

void DraftsIndexTest::missingOrWrongRoot()
{
    QTemporaryDir temp;
    const auto messageFor = [](const QString &root) { return failureOf([&] { draft_folder_from_index(root); }); };

    // A missing root, with a trailing slash or given as an empty string, gives the same message.
    QVERIFY(messageFor(temp.filePath(QStringLiteral("不存在/"))).contains(QStringLiteral("未找到剪映草稿目录")));
    QVERIFY(messageFor(QString()).contains(QStringLiteral("未找到剪映草稿目录")));

    writeFile(temp.filePath(QStringLiteral("file.json")), twoDraftIndex(QStringLiteral("x")));
    // A file given as the root is refused even though its content is a valid index.
    QVERIFY(messageFor(temp.filePath(QStringLiteral("file.json"))).contains(QStringLiteral("不是文件夹")));

    QTemporaryDir empty;
    writeFile(empty.filePath(QStringLiteral("readme.txt")), "x");
    // A folder with no entry containing .json has no index file.
    QVERIFY(messageFor(empty.path()).contains(QStringLiteral("没有草稿索引文件")));

    // A folder whose name contains ".json" is the entry taken when it is the only one.
    QTemporaryDir folderOnly;
    QVERIFY(QDir(folderOnly.path()).mkdir(QStringLiteral("cache.json")));
    // The only candidate is a folder, so the message says it is a folder.
    QVERIFY(messageFor(folderOnly.path()).contains(QStringLiteral("是一个文件夹")));
}

QTEST_GUILESS_MAIN(DraftsIndexTest)
#include "tst_draftsindex.moc"
