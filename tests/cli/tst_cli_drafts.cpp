// vellora-cli's drafts picked from the drafts index: --list, --draft and --all.

#include "testsupport.h"
#include "clirun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Builds a draft with one timing pair and one text. The pair of 0 and 1000000 comes out in the
// expected outputs below as a cue from 00:00:00,000 to 00:00:01,000, so draft times count
// microseconds.
QByteArray oneSubtitleDraft(const QByteArray &text)
{
    return draftJson({{"0", "1000000"}}, {fontMarkup(text)});
}

} // namespace

// Each test function runs vellora-cli as a separate process on drafts and an index written into a
// fresh temporary folder, then checks the exit code, standard output, standard error and the files
// it wrote.
class CliDraftsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listShowsEveryDraftOfTheIndex();
    void listOfAnEmptyIndex();
    void draftByName_data();
    void draftByName();
    void draftByNameInARealIndex_data();
    void draftByNameInARealIndex();
    void allExportsEachDraftIntoItsOwnFolder();
    void allOverTwoHundredDraftsGoesOnPastFailures();
    void allCreatesItsOutputFolder();

private:
    // Resolves inside the current test's temporary folder, so it is valid only after init() has
    // run.
    QString path(const QString &name) const { return m_temp->filePath(name); }
    // Writes root_meta_info.json into a folder apart from the drafts' own folders, so the CLI can
    // reach each draft only through the folder the index names.
    QString writeRoot(const QList<IndexEntry> &entries) const;

    // Replaced in init() before every test; destroying the previous QTemporaryDir removes its
    // folder, so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_temp;
};

void CliDraftsTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
}

QString CliDraftsTest::writeRoot(const QList<IndexEntry> &entries) const
{
    const QString root = path(QStringLiteral("移动过的草稿目录"));
    QDir().mkpath(root);
    writeFile(root + QStringLiteral("/root_meta_info.json"), indexJson(entries));
    return root;
}

// Checks that --list prints one line per index entry, in index order, with name, folder and local
// time separated by tabs, even when entries repeat a folder.
void CliDraftsTest::listShowsEveryDraftOfTheIndex()
{
    const QString present = writeDraft(path(QStringLiteral("草稿/旅行")), oneSubtitleDraft("一"));
    const QString unnamed = writeDraft(path(QStringLiteral("草稿/未命名的草稿")), oneSubtitleDraft("二"));
    const QString root = writeRoot({{"旅行Vlog", present, "1765803600000000"},
                                    {"旧电脑上的\t草稿", QStringLiteral("D:/旧电脑/已删除"), "1700000000123456"},
                                    {QByteArray(), unnamed, QByteArray()},
                                    {"", unnamed + QStringLiteral("/"), "0"}});
    // Local time is the user's; this one is eight hours ahead of UTC, as in China.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // POSIX TZ writes the offset with the sign reversed: CST-8 means UTC+8.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("CST-8"));

    const CliRun run = runCli({QStringLiteral("--list"), QStringLiteral("--root"), root}, m_temp->path(), environment);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString shownUnnamed = QDir::toNativeSeparators(unnamed);
    // 1765803600000000 µs is 1765803600 s, which is 2025-12-15 13:00:00 UTC and 21:00 at UTC+8.
    // The trailing 123456 µs of 1700000000123456 is dropped from the shown time. The tab inside
    // the second name becomes a space so it cannot split the columns. An empty name falls back to
    // the folder's last component, even with a trailing slash. An empty or "0" time shows as 未知.
    // The missing folder gets a fourth column.
    QCOMPARE(QString::fromUtf8(run.out),
             QStringLiteral("旅行Vlog\t%1\t2025-12-15 21:00:00\n"
                            "旧电脑上的 草稿\t%2\t2023-11-15 06:13:20\t（文件夹不存在）\n"
                            "未命名的草稿\t%3\t未知\n"
                            "未命名的草稿\t%4\t未知\n")
                 .arg(QDir::toNativeSeparators(present), QDir::toNativeSeparators(QStringLiteral("D:/旧电脑/已删除")),
                      shownUnnamed, QDir::toNativeSeparators(unnamed + QStringLiteral("/"))));
}

// An empty index is not an error: exit code 0 and nothing on standard output, only a note on
// standard error.
void CliDraftsTest::listOfAnEmptyIndex()
{
    const QString root = writeRoot({});

    const CliRun run = runCli({QStringLiteral("--list"), QStringLiteral("--root"), root}, m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("中还没有草稿")), run.err.constData());
}

void CliDraftsTest::draftByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // standard output, or part of the message on failure

    // Standard output carries the SRT of the one matching draft.
    QTest::newRow("one draft of that name") << QStringLiteral("第二个") << 0
                                            << QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n乙\n\n");
    QTest::newRow("no draft of that name") << QStringLiteral("第四个") << 1
                                           << QStringLiteral("中没有名为“第四个”的草稿，可用 --list 查看所有草稿");
    // A prefix of a name does not match it.
    QTest::newRow("names are matched whole") << QStringLiteral("第二") << 1 << QStringLiteral("中没有名为“第二”的草稿");
    // Two entries with this name point at different folders, so the choice is ambiguous and the
    // run fails.
    QTest::newRow("two drafts of that name") << QStringLiteral("重名") << 1
                                             << QStringLiteral("中有 2 个名为“重名”的草稿");
    // The second entry names the same folder with native separators and a trailing separator. It
    // is counted as the same draft, so the run succeeds.
    QTest::newRow("one folder listed twice under that name")
        << QStringLiteral("两次") << 0 << QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n戊\n\n");
}

void CliDraftsTest::draftByName()
{
    QFETCH(QString, name);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const QString root = writeRoot({
        {"第一个", writeDraft(path(QStringLiteral("草稿/一")), oneSubtitleDraft("甲")), QByteArray()},
        {"第二个", writeDraft(path(QStringLiteral("草稿/二")), oneSubtitleDraft("乙")), QByteArray()},
        {"重名", writeDraft(path(QStringLiteral("草稿/三")), oneSubtitleDraft("丙")), QByteArray()},
        {"重名", writeDraft(path(QStringLiteral("草稿/四")), oneSubtitleDraft("丁")), QByteArray()},
        {"两次", writeDraft(path(QStringLiteral("草稿/五")), oneSubtitleDraft("戊")), QByteArray()},
        {"两次", QDir::toNativeSeparators(path(QStringLiteral("草稿/五/"))), QByteArray()},
    });
    // Created beforehand so the failing rows can check that nothing was written into it.
    QVERIFY(QDir().mkpath(path(QStringLiteral("导出"))));

    // -o is relative and resolves against the working directory, the temporary folder.
    const CliRun run = runCli({QStringLiteral("--draft"), name, QStringLiteral("--root"), root, QStringLiteral("-o"),
                               QStringLiteral("导出")},
                              m_temp->path());

    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0) {
        QCOMPARE(QString::fromUtf8(run.out), output);
        // The third line of the SRT, index 2 in the section, is the cue's text. 文本.txt holds just
        // that text and a newline.
        QCOMPARE(readFile(path(QStringLiteral("导出/文本.txt"))), platformText(output.section(QLatin1Char('\n'), 2, 2).toUtf8() + '\n'));
    } else {
        QCOMPARE(run.out, QByteArray());
        // A failure is reported in exactly one line of standard error.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(output), run.err.constData());
        QVERIFY(QDir(path(QStringLiteral("导出"))).isEmpty());
    }
}

void CliDraftsTest::draftByNameInARealIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    // The editor listed each of these folders twice under its name: still one draft each, so the
    // export goes on to the folder, which is on another computer, instead of asking which one.
    QTest::newRow("测试") << QStringLiteral("测试") << QStringLiteral("D:\\CODE\\小说推文\\测试");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("D:\\CODE\\小说推文\\1");
}

void CliDraftsTest::draftByNameInARealIndex()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QString drafts;
    VELLORA_REAL_DRAFTS_OR_SKIP(drafts);

    const CliRun run = runCli({QStringLiteral("--draft"), name, QStringLiteral("--root"),
                               QDir(drafts).filePath(QStringLiteral("root-jy590-index"))},
                              m_temp->path());

    // The duplicate entries count as one draft, so the failure is the folder's absence, not
    // ambiguity. The folder is named exactly as the index stores it, backslashes included, on
    // every platform.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("vellora-cli：草稿文件夹“%1”不存在\n").arg(folder));
}

// Each draft gets a folder named after it. CON becomes CON_. The second 旅行 becomes "旅行 (2)". The
// ':' and '?' of the fourth name become '_'. Standard output pairs each name with its folder in
// index order.
void CliDraftsTest::allExportsEachDraftIntoItsOwnFolder()
{
    const QString root = writeRoot({
        {"旅行", writeDraft(path(QStringLiteral("草稿/一")), oneSubtitleDraft("甲")), QByteArray()},
        {"CON", writeDraft(path(QStringLiteral("草稿/二")), oneSubtitleDraft("乙")), QByteArray()},
        {"旅行", writeDraft(path(QStringLiteral("草稿/三")), oneSubtitleDraft("丙")), QByteArray()},
        {"第1集: 开始?", writeDraft(path(QStringLiteral("草稿/四")), oneSubtitleDraft("丁")), QByteArray()},
    });
    const QString output = path(QStringLiteral("全部字幕"));
    QVERIFY(QDir().mkpath(output));

    const CliRun run = runCli({QStringLiteral("--all"), QStringLiteral("--root"), root, QStringLiteral("-o"), output,
                               QStringLiteral("--format"), QStringLiteral("vtt"), QStringLiteral("--bom")},
                              m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray("vellora-cli：已导出全部 4 个草稿\n"));
    const QString shown = QDir::toNativeSeparators(output);
    QCOMPARE(QString::fromUtf8(run.out), QStringLiteral("旅行\t%1\n" "CON\t%2\n" "旅行\t%3\n" "第1集: 开始?\t%4\n")
                                             .arg(shown + QDir::separator() + QStringLiteral("旅行"),
                                                  shown + QDir::separator() + QStringLiteral("CON_"),
                                                  shown + QDir::separator() + QStringLiteral("旅行 (2)"),
                                                  shown + QDir::separator() + QStringLiteral("第1集_ 开始_")));
    // --bom prefixes the UTF-8 byte order mark EF BB BF to the subtitle file.
    QCOMPARE(readFile(output + QStringLiteral("/旅行 (2)/字幕.vtt")),
             "\xEF\xBB\xBF" + platformText("WEBVTT\n\n1\n00:00:00.000 --> 00:00:01.000\n丙\n\n"));
    // With --format vtt the folder holds the subtitle file alone, no 文本.txt.
    QCOMPARE(QDir(output + QStringLiteral("/CON_")).entryList(QDir::Files), QStringList{QStringLiteral("字幕.vtt")});
}

void CliDraftsTest::allOverTwoHundredDraftsGoesOnPastFailures()
{
    // 200 drafts as users have them: most fine, one encrypted, one damaged, one whose folder is
    // gone, one with fewer texts than subtitles, and several sharing a name.
    QList<IndexEntry> entries;
    for (int i = 0; i < 200; ++i) {
        const QString folder = path(QStringLiteral("草稿/%1").arg(i));
        QByteArray name = "视频" + QByteArray::number(i);
        QByteArray draft = oneSubtitleDraft("字幕" + QByteArray::number(i));
        // Not JSON. The summary below reports this draft as encrypted.
        if (i == 17)
            draft = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=";
        if (i == 42)
            draft = "{\"tracks\": [";
        // Two timing pairs but only one text, so the second subtitle has no text.
        if (i == 150)
            draft = draftJson({{"0", "1"}, {"1", "1"}}, {fontMarkup("只有一条")});
        // Drafts 190 to 199 share a name, so their folders are 同名, 同名 (2) … 同名 (10).
        if (i >= 190)
            name = "同名";
        // Draft 99 stays in the index but its folder is never written.
        if (i != 99)
            writeDraft(folder, draft);
        entries.append({name, folder, "1765803600000000"});
    }
    const QString root = writeRoot(entries);
    const QString output = path(QStringLiteral("全部字幕"));
    QVERIFY(QDir().mkpath(output));

    const CliRun run = runCli({QStringLiteral("--all"), QStringLiteral("--root"), root, QStringLiteral("-o"), output},
                              m_temp->path());

    QCOMPARE(run.exitCode, 1);
    const QStringList exported = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 200 entries less the four failures, 17, 42, 99 and 150.
    QCOMPARE(exported.size(), 196);
    QCOMPARE(exported.first(), QStringLiteral("视频0\t") + QDir::toNativeSeparators(output + QStringLiteral("/视频0")));
    // The last entry, draft 199, is the tenth 同名.
    QCOMPARE(exported.last(), QStringLiteral("同名\t") + QDir::toNativeSeparators(output + QStringLiteral("/同名 (10)")));

    // The summary: counts first, then each failed draft with its reason, one a line; no progress
    // when standard error is not a terminal.
    const QStringList summary = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(summary.size(), 5);
    // Failures are listed in index order after the counts.
    QCOMPARE(summary[0], QStringLiteral("vellora-cli：共 200 个草稿，已导出 196 个，4 个失败："));
    QVERIFY2(summary[1].startsWith(QStringLiteral("  视频17：")) && summary[1].contains(QStringLiteral("已被较新版本的剪映加密")),
             qPrintable(summary[1]));
    QVERIFY2(summary[2].startsWith(QStringLiteral("  视频42：")) && summary[2].contains(QStringLiteral("不是有效的 JSON")),
             qPrintable(summary[2]));
    QVERIFY2(summary[3].startsWith(QStringLiteral("  视频99：")) && summary[3].contains(QStringLiteral("不存在")),
             qPrintable(summary[3]));
    QVERIFY2(summary[4].startsWith(QStringLiteral("  视频150：")) && summary[4].contains(QStringLiteral("第 2 条字幕没有对应的文字")),
             qPrintable(summary[4]));

    // Each exported draft in its folder; failed drafts leave nothing, not even a text file that
    // would belong to no subtitle file.
    QCOMPARE(readFile(output + QStringLiteral("/视频123/字幕.srt")),
             platformText("1\n00:00:00,000 --> 00:00:01,000\n字幕123\n\n"));
    // Draft 192 is the third 同名, so its folder carries (3).
    QCOMPARE(readFile(output + QStringLiteral("/同名 (3)/文本.txt")), platformText("字幕192\n"));
    for (const QString &failed :
         {QStringLiteral("视频17"), QStringLiteral("视频42"), QStringLiteral("视频99"), QStringLiteral("视频150")})
        QVERIFY2(!QFileInfo::exists(output + QLatin1Char('/') + failed), qPrintable(failed));
    // One folder per exported draft and none for the failures.
    QCOMPARE(QDir(output).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 196);
}

void CliDraftsTest::allCreatesItsOutputFolder()
{
    const QString root = writeRoot({{"唯一", writeDraft(path(QStringLiteral("草稿/一")), oneSubtitleDraft("甲")), {}}});
    // Both levels of this path are missing; --all creates them before exporting.
    const QString output = path(QStringLiteral("还没有/的文件夹"));

    const CliRun run = runCli({QStringLiteral("--all"), QStringLiteral("--root"), root, QStringLiteral("-o"), output},
                              m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readFile(output + QStringLiteral("/唯一/文本.txt")), platformText("甲\n"));
}

QTEST_GUILESS_MAIN(CliDraftsTest)
#include "tst_cli_drafts.moc"
