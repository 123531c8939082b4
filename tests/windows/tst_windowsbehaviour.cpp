// What only Windows does, tried on Windows (or wine): the login name, CR LF files, Chinese paths
// with backslashes, a subtitle file held open by a player, and the shell opening a folder.

#include "draftextraction.h"
#include "extractionerror.h"
#include "mainwindow.h"
#include "modalanswers.h"
#include "userprofile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <windows.h>

namespace {

// A draft of two subtitles, the second with a line break inside its text.
const QByteArray kDraft =
    "{\n"
    "  \"tracks\": [\n"
    "    {\"type\": \"video\", \"segments\": []},\n"
    "    {\"type\": \"text\", \"segments\": [\n"
    "      {\"target_timerange\": {\"start\": 0, \"duration\": 2500000}},\n"
    "      {\"target_timerange\": {\"start\": 3000000, \"duration\": 2000000}}\n"
    "    ]}\n"
    "  ],\n"
    "  \"materials\": {\"texts\": [\n"
    "    {\"content\": \"<font color=\\\"#FFFFFF\\\">你好</font>\"},\n"
    "    {\"content\": \"<font>第一行\\n第二行</font>\"}\n"
    "  ]}\n"
    "}";

const QByteArray kExpectedSrt = "1\r\n00:00:00,000 --> 00:00:02,500\r\n你好\r\n\r\n"
                                "2\r\n00:00:03,000 --> 00:00:05,000\r\n第一行\r\n第二行\r\n\r\n";
const QByteArray kExpectedText = "你好\r\n第一行\r\n第二行\r\n";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString makeDraft(const QString &folder)
{
    if (!QDir().mkpath(folder) || !writeAll(QDir(folder).filePath(QStringLiteral("draft_content.json")), kDraft))
        return QString();
    return folder;
}

struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

CliResult runCli(const QStringList &arguments, const QString &workingFolder)
{
    QProcess cli;
    cli.setWorkingDirectory(workingFolder);
    cli.start(QStringLiteral(VELLORA_CLI_PATH), arguments);
    CliResult result;
    if (!cli.waitForFinished(60'000)) {
        cli.kill();
        return result;
    }
    result.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    result.out = cli.readAllStandardOutput();
    result.err = QString::fromUtf8(cli.readAllStandardError());
    return result;
}

// Words of English left in a message once the paths it names are taken out: the system's own
// texts must not reach the user.
QStringList englishWordsIn(QString message, const QStringList &paths)
{
    message.remove(QStringLiteral("vellora-cli"));
    for (const QString &path : paths) {
        message.remove(QDir::toNativeSeparators(path), Qt::CaseInsensitive);
        message.remove(QDir::fromNativeSeparators(path), Qt::CaseInsensitive);
    }
    QStringList words;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("[A-Za-z]{4,}")).globalMatch(message);
    while (it.hasNext())
        words << it.next().captured();
    return words;
}

// Creates `path` and the folders above it that are missing; removes exactly those again when it
// goes out of scope, so that nothing of a real user's profile is ever touched.
class CreatedFolders
{
public:
    explicit CreatedFolders(const QString &path)
    {
        QString existing = QDir::cleanPath(path);
        while (!QFileInfo::exists(existing)) {
            m_topmost = existing;
            existing = QFileInfo(existing).path();
        }
        m_ok = QDir().mkpath(path);
    }
    ~CreatedFolders()
    {
        if (!m_topmost.isEmpty())
            QDir(m_topmost).removeRecursively();
    }
    bool ok() const { return m_ok; }

private:
    QString m_topmost;
    bool m_ok = false;
};

} // namespace

class WindowsBehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    void loginNameComesFromTheSystem();
    void filesHaveCrLfAndNoByteOrderMark();
    void chineseFolderGivenWithBackslashes();
    void autoFindsTheDraftsRootOfTheLoggedInUser();
    void subtitleFileHeldOpenByAPlayer();
    void folderButtonOpensTheDraftsRootWithoutHanging();

private:
    QTemporaryDir m_temp;
};

void WindowsBehaviourTest::loginNameComesFromTheSystem()
{
    const std::optional<QString> login = current_login_name();
    QVERIFY(login.has_value());
    QVERIFY(!login->isEmpty());
    QCOMPARE(login->compare(qEnvironmentVariable("USERNAME"), Qt::CaseInsensitive), 0);
    QCOMPARE(drafts_root_for(*login),
             QStringLiteral("C:/Users/%1/AppData/Local/JianyingPro/User Data/Projects/com.lveditor.draft/").arg(*login));
}

void WindowsBehaviourTest::filesHaveCrLfAndNoByteOrderMark()
{
    const QString draft = makeDraft(m_temp.filePath(QStringLiteral("crlf/draft")));
    const QString out = m_temp.filePath(QStringLiteral("crlf/out"));
    QVERIFY(!draft.isEmpty() && QDir().mkpath(out));

    const std::optional<QStringList> entries = hq_srt(draft, out);
    QVERIFY(entries.has_value());
    // In memory the entries keep single line feeds; only the files take Windows' line ends.
    QCOMPARE(entries->value(1), QStringLiteral("2\n00:00:03,000 --> 00:00:05,000\n第一行\n第二行\n\n"));
    QCOMPARE(readAll(QDir(out).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
    QCOMPARE(readAll(QDir(out).filePath(QStringLiteral("文本.txt"))), kExpectedText);
}

void WindowsBehaviourTest::chineseFolderGivenWithBackslashes()
{
    const QString draft = makeDraft(m_temp.filePath(QStringLiteral("中文 路径/我的 草稿 (1)")));
    const QString work = m_temp.filePath(QStringLiteral("中文 路径/输出 文件夹"));
    QVERIFY(!draft.isEmpty() && QDir().mkpath(work));
    const QString backslashed = QDir::toNativeSeparators(draft);
    QVERIFY(backslashed.contains(QLatin1Char('\\')));

    // In the library, as the window calls it, and through the command line, whose arguments
    // must arrive as Unicode, not in the local code page.
    QVERIFY(hq_srt(backslashed, work).has_value());
    QCOMPARE(readAll(QDir(work).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
    QVERIFY(QFile::remove(QDir(work).filePath(QStringLiteral("字幕.srt"))));

    const CliResult cli = runCli({backslashed}, work);
    QCOMPARE(cli.exitCode, 0);
    // Standard output keeps single line feeds, for pipes; the files take Windows' line ends.
    QCOMPARE(cli.out, QByteArray(kExpectedSrt).replace("\r\n", "\n"));
    QCOMPARE(readAll(QDir(work).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
    QCOMPARE(readAll(QDir(work).filePath(QStringLiteral("文本.txt"))), kExpectedText);
}

void WindowsBehaviourTest::autoFindsTheDraftsRootOfTheLoggedInUser()
{
    const std::optional<QString> login = current_login_name();
    QVERIFY(login.has_value());
    const QString root = drafts_root_for(*login);
    if (QFileInfo::exists(root))
        QSKIP("This user has real editor drafts; the test never touches them.");

    const CreatedFolders created(root);
    QVERIFY(created.ok());
    const QString draft = makeDraft(m_temp.filePath(QStringLiteral("auto/某个草稿")));
    const QString work = m_temp.filePath(QStringLiteral("auto/out"));
    QVERIFY(!draft.isEmpty() && QDir().mkpath(work));
    const QByteArray index = "{\"all_draft_store\":[{\"draft_fold_path\":\""
        + QDir::toNativeSeparators(draft).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).toUtf8()
        + "\",\"draft_name\":\"某个草稿\"}]}";
    QVERIFY(writeAll(root + QStringLiteral("root_meta_info.json"), index));

    const CliResult cli = runCli({QStringLiteral("--auto")}, work);
    QCOMPARE(cli.err, QString());
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(readAll(QDir(work).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
}

void WindowsBehaviourTest::subtitleFileHeldOpenByAPlayer()
{
    const QString draft = makeDraft(m_temp.filePath(QStringLiteral("held/draft")));
    const QString work = m_temp.filePath(QStringLiteral("held/out"));
    QVERIFY(!draft.isEmpty() && QDir().mkpath(work));
    const QString srt = QDir(work).filePath(QStringLiteral("字幕.srt"));
    const QString text = QDir(work).filePath(QStringLiteral("文本.txt"));
    QVERIFY(writeAll(srt, "old subtitles") && writeAll(text, "old texts"));

    // As a player holds a file it plays: others may read and write it, but not delete or
    // replace it.
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(srt).utf16()),
                                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);

    const CliResult cli = runCli({QDir::toNativeSeparators(draft)}, work);
    QString inProcessMessage;
    try {
        hq_srt(draft, work);
    } catch (const ExtractionError &error) {
        inProcessMessage = error.message();
    }
    CloseHandle(held);

    QCOMPARE(cli.exitCode, 1);
    QVERIFY2(cli.err.contains(QStringLiteral("字幕.srt")), qPrintable(cli.err));
    const QStringList english = englishWordsIn(cli.err, {work, draft});
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
    QVERIFY2(inProcessMessage.contains(QStringLiteral("字幕.srt")), qPrintable(inProcessMessage));
    QCOMPARE(readAll(srt), QByteArray("old subtitles"));
    QCOMPARE(readAll(text), QByteArray("old texts"));
    QVERIFY(QDir(work).entryList(QDir::Files).size() == 2); // no temporary file left behind
}

void WindowsBehaviourTest::folderButtonOpensTheDraftsRootWithoutHanging()
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QSKIP("Only the Windows platform opens folders through the shell (run with -platform windows).");
    // A made-up login: the window's drafts root is then a folder no real user has.
    const QString login = QStringLiteral("vellora-test-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    MainWindow window(login, nullptr);
    const CreatedFolders created(window.json_root_path);
    QVERIFY(created.ok());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QElapsedTimer timer;
    timer.start();
    const QList<ModalSeen> warnings = answerModals([&] { QTest::mouseClick(window.pushButton_3, Qt::LeftButton); });
    QVERIFY2(timer.elapsed() < 20'000, "opening the folder blocked the window");
    QVERIFY2(warnings.isEmpty(), warnings.isEmpty() ? "" : qPrintable(warnings.first().text));
}

QTEST_MAIN(WindowsBehaviourTest)
#include "tst_windowsbehaviour.moc"
