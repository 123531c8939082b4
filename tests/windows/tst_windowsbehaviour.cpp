// What only Windows does, tried on Windows (or wine): the login name, CR LF files and redirected
// output, Chinese paths with backslashes, a subtitle file held open by a player, the console of a
// Chinese Windows, the programs' version information and icons, the shell opening a folder, and
// the window on a display scaled to 125 % and 150 %.

#include "clirun.h"
#include "draftextraction.h"
#include "extractionerror.h"
#include "mainwindow.h"
#include "modalanswers.h"
#include "testsupport.h"
#include "userprofile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QtEndian>

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

using namespace testsupport;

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

// A console window of its own, as cmd.exe gives the programs it starts, in the code page of a
// Chinese Windows (GBK). Wine makes a console only with an X server to show it on.
class ChineseConsole
{
public:
    ChineseConsole()
    {
        FreeConsole();
        if (!AllocConsole())
            return;
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        m_output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inherited, OPEN_EXISTING, 0, nullptr);
        m_input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherited, OPEN_EXISTING, 0, nullptr);
        m_ok = m_output != INVALID_HANDLE_VALUE && m_input != INVALID_HANDLE_VALUE && SetConsoleOutputCP(936)
            && GetConsoleOutputCP() == 936;
    }
    ~ChineseConsole()
    {
        if (m_output != INVALID_HANDLE_VALUE)
            CloseHandle(m_output);
        if (m_input != INVALID_HANDLE_VALUE)
            CloseHandle(m_input);
        FreeConsole();
    }
    ChineseConsole(const ChineseConsole &) = delete;
    ChineseConsole &operator=(const ChineseConsole &) = delete;

    bool isValid() const { return m_ok; }
    UINT codePage() const { return GetConsoleOutputCP(); }

    // Runs vellora-cli with its standard streams on this console, as typed at a prompt; returns
    // its exit status, -1 when it crashed or hung.
    int runCli(const QStringList &arguments, const QString &workingFolder) const
    {
        QProcess cli;
        cli.setWorkingDirectory(workingFolder);
        cli.setCreateProcessArgumentsModifier([this](QProcess::CreateProcessArguments *process) {
            process->flags &= ~DWORD(CREATE_NO_WINDOW);
            process->startupInfo->hStdInput = m_input;
            process->startupInfo->hStdOutput = m_output;
            process->startupInfo->hStdError = m_output;
        });
        cli.start(QStringLiteral(VELLORA_CLI_PATH), arguments);
        if (!cli.waitForFinished(60'000)) {
            cli.kill();
            return -1;
        }
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }

    // What the console window shows, without the blanks that pad its cells and lines.
    QString shownText() const
    {
        CONSOLE_SCREEN_BUFFER_INFO screen;
        if (!GetConsoleScreenBufferInfo(m_output, &screen))
            return QString();
        std::vector<wchar_t> cells(size_t(screen.dwSize.X) * size_t(screen.dwSize.Y));
        DWORD read = 0;
        ReadConsoleOutputCharacterW(m_output, cells.data(), DWORD(cells.size()), COORD{0, 0}, &read);
        return QString::fromWCharArray(cells.data(), int(read)).remove(QLatin1Char(' '));
    }

private:
    HANDLE m_output = INVALID_HANDLE_VALUE;
    HANDLE m_input = INVALID_HANDLE_VALUE;
    bool m_ok = false;
};

// A value of a program's version information, as Explorer shows it under 详细信息.
QString versionText(const QByteArray &info, const QString &name)
{
    const std::wstring key = (QStringLiteral("\\StringFileInfo\\080404b0\\") + name).toStdWString();
    void *text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.constData(), key.c_str(), &text, &length) || length == 0)
        return QString();
    return QString::fromWCharArray(static_cast<const wchar_t *>(text));
}

// The sizes of the first icon group in a program, the one Explorer shows; each image must load
// as an icon of its size, or 0 stands in its place.
QList<int> iconSizes(const QString &program)
{
    // The resource types as wide names: their macros give narrow ones in a build without UNICODE.
    const auto groupType = reinterpret_cast<LPCWSTR>(RT_GROUP_ICON);
    const auto iconType = reinterpret_cast<LPCWSTR>(RT_ICON);
    const HMODULE module = LoadLibraryExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(program).utf16()),
                                          nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return {};
    // The name is copied: it lives only while the callback runs. "#<n>" names a numbered one.
    std::wstring group;
    EnumResourceNamesW(module, groupType,
                       [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) -> BOOL {
                           *reinterpret_cast<std::wstring *>(first) = IS_INTRESOURCE(name)
                               ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                               : std::wstring(name);
                           return FALSE;
                       },
                       reinterpret_cast<LONG_PTR>(&group));
    const auto bytesOf = [module](LPCWSTR name, LPCWSTR type) {
        const HRSRC found = FindResourceW(module, name, type);
        const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        return loaded ? QByteArray::fromRawData(static_cast<const char *>(LockResource(loaded)),
                                                int(SizeofResource(module, found)))
                      : QByteArray();
    };
    QList<int> sizes;
    // The group: a 6-byte header with the count at 4, then 14 bytes per image, its id at 12.
    const QByteArray directory = group.empty() ? QByteArray() : bytesOf(group.c_str(), groupType);
    const int count = directory.size() >= 6 ? qFromLittleEndian<quint16>(directory.constData() + 4) : 0;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= directory.size(); ++i) {
        const quint16 id = qFromLittleEndian<quint16>(directory.constData() + 6 + 14 * i + 12);
        QByteArray image = bytesOf(MAKEINTRESOURCEW(id), iconType);
        const HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()), DWORD(image.size()), TRUE,
                                                    0x00030000, 0, 0, LR_DEFAULTCOLOR);
        ICONINFO parts{};
        BITMAP bitmap{};
        if (icon && GetIconInfo(icon, &parts)) {
            GetObjectW(parts.hbmColor ? parts.hbmColor : parts.hbmMask, sizeof(bitmap), &bitmap);
            DeleteObject(parts.hbmColor);
            DeleteObject(parts.hbmMask);
        }
        if (icon)
            DestroyIcon(icon);
        sizes << int(bitmap.bmWidth);
    }
    FreeLibrary(module);
    return sizes;
}

// The display's scale as Windows' settings set it: LogPixels under HKCU\Control Panel\Desktop,
// which each program reads when it starts. Put back as it was when this goes out of scope, so that
// the programs started after the test see the display as before.
class DisplayScale
{
public:
    DisplayScale()
    {
        m_ok = RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                               KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &m_key, nullptr)
            == ERROR_SUCCESS;
        DWORD type = 0;
        DWORD size = sizeof(m_previous);
        m_hadValue = m_ok
            && RegQueryValueExW(m_key, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE *>(&m_previous), &size)
                == ERROR_SUCCESS
            && type == REG_DWORD;
    }
    ~DisplayScale()
    {
        if (!m_ok)
            return;
        if (m_hadValue)
            setDpi(m_previous);
        else
            RegDeleteValueW(m_key, L"LogPixels");
        RegCloseKey(m_key);
    }
    DisplayScale(const DisplayScale &) = delete;
    DisplayScale &operator=(const DisplayScale &) = delete;

    // 96 dots per inch is 100 %, 120 is 125 %, 144 is 150 %.
    bool setDpi(DWORD dpi)
    {
        return m_ok
            && RegSetValueExW(m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&dpi), sizeof(dpi))
            == ERROR_SUCCESS;
    }

private:
    HKEY m_key = nullptr;
    DWORD m_previous = 0;
    bool m_hadValue = false;
    bool m_ok = false;
};

// The visible top-level window of process `processId`, or none.
HWND shownWindowOf(DWORD processId)
{
    struct Search
    {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *search = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != search->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
                return TRUE;
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What the window program's window measures on the screen, in pixels, as it starts on the
// display as it is set now.
struct WindowSize
{
    QSize client; // what the program draws: the part that scales exactly
    QSize frame; // with the title bar and borders, which the system draws
    QString problem;
};

WindowSize windowProgramSize(const QString &workingFolder)
{
    WindowSize size;
    QProcess program;
    program.setWorkingDirectory(workingFolder);
    // Its own platform, the one users get, not the tests' offscreen one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELLORA_WINDOW_PATH), QStringList());
    if (!program.waitForStarted(60'000)) {
        size.problem = QStringLiteral("vellora.exe did not start");
        return size;
    }
    const auto measure = [](HWND window) {
        RECT client{};
        RECT frame{};
        GetClientRect(window, &client);
        GetWindowRect(window, &frame);
        return std::make_pair(QSize(client.right - client.left, client.bottom - client.top),
                              QSize(frame.right - frame.left, frame.bottom - frame.top));
    };
    // Shown, and the same in two looks a moment apart: the program may still be laying it out.
    HWND window = nullptr;
    std::pair<QSize, QSize> last;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60'000 && program.state() == QProcess::Running) {
        QTest::qWait(300);
        if (window == nullptr)
            window = shownWindowOf(DWORD(program.processId()));
        if (window == nullptr)
            continue;
        const std::pair<QSize, QSize> now = measure(window);
        if (now == last && !now.first.isEmpty())
            break;
        last = now;
    }
    if (window == nullptr) {
        size.problem = QStringLiteral("vellora.exe showed no window");
    } else {
        size.client = last.first;
        size.frame = last.second;
        // As the user closes it; it must end normally.
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (!program.waitForFinished(60'000)) {
        program.kill();
        program.waitForFinished();
        size.problem = QStringLiteral("vellora.exe did not end after its window was closed");
    } else if (window != nullptr && (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)) {
        size.problem = QStringLiteral("vellora.exe ended with status %1").arg(program.exitCode());
    }
    return size;
}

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
    void consoleKeepsItsCodePage_data();
    void consoleKeepsItsCodePage();
    void redirectedOutputEndsLinesWithCrLf_data();
    void redirectedOutputEndsLinesWithCrLf();
    void programsCarryVersionAndIcon_data();
    void programsCarryVersionAndIcon();
    void folderButtonOpensTheDraftsRootWithoutHanging();
    void windowScalesWithTheDisplay_data();
    void windowScalesWithTheDisplay();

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
    const QString draft = writeDraft(m_temp.filePath(QStringLiteral("crlf/draft")), kDraft);
    const QString out = m_temp.filePath(QStringLiteral("crlf/out"));
    QVERIFY(QDir().mkpath(out));

    const std::optional<QStringList> entries = hq_srt(draft, out);
    QVERIFY(entries.has_value());
    // In memory the entries keep single line feeds; only the files take Windows' line ends.
    QCOMPARE(entries->value(1), QStringLiteral("2\n00:00:03,000 --> 00:00:05,000\n第一行\n第二行\n\n"));
    QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
    QCOMPARE(readFile(QDir(out).filePath(QStringLiteral("文本.txt"))), kExpectedText);
}

void WindowsBehaviourTest::chineseFolderGivenWithBackslashes()
{
    const QString draft = writeDraft(m_temp.filePath(QStringLiteral("中文 路径/我的 草稿 (1)")), kDraft);
    const QString work = m_temp.filePath(QStringLiteral("中文 路径/输出 文件夹"));
    QVERIFY(QDir().mkpath(work));
    const QString backslashed = QDir::toNativeSeparators(draft);
    QVERIFY(backslashed.contains(QLatin1Char('\\')));

    // In the library, as the window calls it, and through the command line, whose arguments
    // must arrive as Unicode, not in the local code page.
    QVERIFY(hq_srt(backslashed, work).has_value());
    QCOMPARE(readFile(QDir(work).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
    QVERIFY(QFile::remove(QDir(work).filePath(QStringLiteral("字幕.srt"))));

    const CliRun cli = runCli({backslashed}, work);
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(cli.out, QByteArray(kExpectedSrt).replace("\r\n", "\n"));
    QCOMPARE(readFile(QDir(work).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
    QCOMPARE(readFile(QDir(work).filePath(QStringLiteral("文本.txt"))), kExpectedText);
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
    const QString draft = writeDraft(m_temp.filePath(QStringLiteral("auto/某个草稿")), kDraft);
    const QString work = m_temp.filePath(QStringLiteral("auto/out"));
    QVERIFY(QDir().mkpath(work));
    // The editor writes the folder with backslashes.
    writeFile(root + QStringLiteral("root_meta_info.json"),
              indexJson({{"某个草稿", QDir::toNativeSeparators(draft), QByteArray()}}));

    const CliRun cli = runCli({QStringLiteral("--auto")}, work);
    // Which editor's drafts were read is told, the only line on standard error.
    QCOMPARE(QString::fromUtf8(cli.err).trimmed(),
             QStringLiteral("vellora-cli：使用剪映的草稿目录“%1”").arg(QDir::toNativeSeparators(root)));
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(readFile(QDir(work).filePath(QStringLiteral("字幕.srt"))), kExpectedSrt);
}

void WindowsBehaviourTest::subtitleFileHeldOpenByAPlayer()
{
    const QString draft = writeDraft(m_temp.filePath(QStringLiteral("held/draft")), kDraft);
    const QString work = m_temp.filePath(QStringLiteral("held/out"));
    QVERIFY(QDir().mkpath(work));
    const QString srt = QDir(work).filePath(QStringLiteral("字幕.srt"));
    writeOldOutputs(work);

    // As a player holds a file it plays: others may read and write it, but not delete or
    // replace it.
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(srt).utf16()),
                                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);

    const CliRun cli = runCli({QDir::toNativeSeparators(draft)}, work);
    QString inProcessMessage;
    try {
        hq_srt(draft, work);
    } catch (const ExtractionError &error) {
        inProcessMessage = error.message();
    }
    CloseHandle(held);

    QCOMPARE(cli.exitCode, 1);
    const QString cliMessage = QString::fromUtf8(cli.err);
    // The file, why it could not be replaced, and that nothing of the old export was lost.
    for (const QString &message : {cliMessage, inProcessMessage}) {
        QVERIFY2(message.contains(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(srt))), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("被其他程序占用")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("原有的文件保持不变")), qPrintable(message));
    }
    const QStringList english = englishWordsIn(cliMessage, {work, draft});
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
    QVERIFY(oldOutputsKept(work));
    QVERIFY(QDir(work).entryList(QDir::Files).size() == 2); // no temporary file left behind
}

void WindowsBehaviourTest::consoleKeepsItsCodePage_data()
{
    QTest::addColumn<QStringList>("arguments"); // "<draft>" stands for the test draft's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");

    QTest::newRow("subtitles on standard output") << QStringList{QStringLiteral("<draft>")} << 0
                                                  << QStringLiteral("第一行");
    QTest::newRow("a failure on standard error")
        << QStringList{QStringLiteral("不存在的草稿")} << 1 << QStringLiteral("草稿文件夹“不存在的草稿”不存在");
    QTest::newRow("a usage error") << QStringList{QStringLiteral("--all")} << 2 << QStringLiteral("用法");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("选择草稿（只能选一种）");
}

// A prompt of a Chinese Windows prints in GBK; a program that switches its console to UTF-8 and
// leaves it so garbles everything printed there after it.
void WindowsBehaviourTest::consoleKeepsItsCodePage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    const QString draft = writeDraft(m_temp.filePath(QStringLiteral("console/draft")), kDraft);
    const QString work = m_temp.filePath(QStringLiteral("console/out"));
    QVERIFY(QDir().mkpath(work));
    arguments.replaceInStrings(QStringLiteral("<draft>"), QDir::toNativeSeparators(draft));

    const ChineseConsole console;
    if (!console.isValid())
        QSKIP("No console window with code page 936 here; under wine one needs an X server (xvfb-run).");

    QCOMPARE(console.runCli(arguments, work), exitCode);
    QCOMPARE(console.codePage(), UINT(936));
    // Written as Unicode text, the Chinese reads right in a console that is not UTF-8.
    QVERIFY2(console.shownText().contains(shown), qPrintable(console.shownText().left(400)));
}

void WindowsBehaviourTest::redirectedOutputEndsLinesWithCrLf_data()
{
    QTest::addColumn<QStringList>("arguments"); // "<draft>" stands for the test draft's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // what each file starts with
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("subtitles") << QStringList{QStringLiteral("<draft>")} << 0 << kExpectedSrt << QByteArray();
    QTest::newRow("a failure") << QStringList{QStringLiteral("不存在的草稿")} << 1 << QByteArray()
                               << QByteArray("vellora-cli：草稿文件夹“不存在的草稿”不存在\r\n");
    QTest::newRow("a usage error, then the forms of the command")
        << QStringList{QStringLiteral("--all")} << 2 << QByteArray()
        << QByteArray("vellora-cli：--all 需要用 -o 指定输出文件夹，每个草稿写入其中的一个子文件夹\r\n用法：\r\n"
                      "  vellora-cli [选项] 草稿文件夹\r\n");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QByteArray("用法：\r\n  vellora-cli [选项] 草稿文件夹\r\n") << QByteArray();
}

// vellora-cli DRAFT > 字幕.txt 2> 错误.txt: the files read as ours do on Windows, in UTF-8.
void WindowsBehaviourTest::redirectedOutputEndsLinesWithCrLf()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QString draft = writeDraft(m_temp.filePath(QStringLiteral("redirected/draft")), kDraft);
    const QString work = m_temp.filePath(QStringLiteral("redirected/out"));
    QVERIFY(QDir().mkpath(work));
    arguments.replaceInStrings(QStringLiteral("<draft>"), QDir::toNativeSeparators(draft));
    const QString outFile = m_temp.filePath(QStringLiteral("redirected/标准输出.txt"));
    const QString errFile = m_temp.filePath(QStringLiteral("redirected/标准错误.txt"));

    QProcess cli;
    cli.setWorkingDirectory(work);
    cli.setStandardOutputFile(outFile);
    cli.setStandardErrorFile(errFile);
    cli.start(QStringLiteral(VELLORA_CLI_PATH), arguments);
    QVERIFY(cli.waitForFinished(60'000));
    QCOMPARE(cli.exitCode(), exitCode);

    const QByteArray written[] = {readFile(outFile), readFile(errFile)};
    const QByteArray expected[] = {out, err};
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(expected[i].isEmpty() ? written[i].isEmpty() : written[i].startsWith(expected[i]),
                 written[i].left(300).constData());
        // Every line ends in CR LF, once: no bare line feed, no carriage return of its own.
        QCOMPARE(written[i].count("\r\n"), written[i].count('\n'));
        QCOMPARE(written[i].count('\r'), written[i].count('\n'));
    }
}

void WindowsBehaviourTest::programsCarryVersionAndIcon_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("description");

    QTest::newRow("vellora.exe") << QStringLiteral(VELLORA_WINDOW_PATH) << QStringLiteral("Vellora 剪映字幕导出");
    QTest::newRow("vellora-cli.exe") << QStringLiteral(VELLORA_CLI_PATH)
                                     << QStringLiteral("Vellora 剪映字幕导出（命令行）");
}

// What Explorer shows of the program files: Properties → 详细信息, and the icon at every size it
// draws.
void WindowsBehaviourTest::programsCarryVersionAndIcon()
{
    QFETCH(QString, program);
    QFETCH(QString, description);
    const std::wstring path = QDir::toNativeSeparators(program).toStdWString();

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    QVERIFY2(size > 0, "no version information");
    QByteArray info(int(size), '\0');
    QVERIFY(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    QCOMPARE(versionText(info, QStringLiteral("ProductName")), QStringLiteral("Vellora"));
    QCOMPARE(versionText(info, QStringLiteral("FileDescription")), description);
    QCOMPARE(versionText(info, QStringLiteral("FileVersion")), QStringLiteral(VELLORA_VERSION));
    QCOMPARE(versionText(info, QStringLiteral("ProductVersion")), QStringLiteral(VELLORA_VERSION));
    QCOMPARE(versionText(info, QStringLiteral("OriginalFilename")), QFileInfo(program).fileName());
    QVERIFY2(versionText(info, QStringLiteral("LegalCopyright")).startsWith(QStringLiteral("Copyright")),
             qPrintable(versionText(info, QStringLiteral("LegalCopyright"))));
    // The numeric version, which installers and Explorer's version column compare.
    void *fixed = nullptr;
    UINT fixedSize = 0;
    QVERIFY(VerQueryValueW(info.constData(), L"\\", &fixed, &fixedSize) && fixedSize >= sizeof(VS_FIXEDFILEINFO));
    const QStringList parts = QStringLiteral(VELLORA_VERSION).split(QLatin1Char('.'));
    const auto *numbers = static_cast<const VS_FIXEDFILEINFO *>(fixed);
    QCOMPARE(numbers->dwFileVersionMS, DWORD(MAKELONG(parts.value(1).toUInt(), parts.value(0).toUInt())));
    QCOMPARE(numbers->dwFileVersionLS, DWORD(MAKELONG(0, parts.value(2).toUInt())));

    QCOMPARE(iconSizes(program), (QList<int>{16, 24, 32, 48, 256}));
}

void WindowsBehaviourTest::folderButtonOpensTheDraftsRootWithoutHanging()
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QSKIP("Only the Windows platform opens folders through the shell (run with -platform windows).");
    // A made-up login: the window's drafts root is then a folder no real user has.
    const QString login = QStringLiteral("vellora-test-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    MainWindow window(login, nullptr, testsupport::scratchSettingsFile());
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

void WindowsBehaviourTest::windowScalesWithTheDisplay_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("scale");

    QTest::newRow("125 %") << 120 << 1.25;
    QTest::newRow("150 %") << 144 << 1.5;
}

// Qt 5 rounds a display scale of 1.5 up to 2 unless told otherwise, which made the window twice
// its size at 150 %.
void WindowsBehaviourTest::windowScalesWithTheDisplay()
{
    QFETCH(int, dpi);
    QFETCH(double, scale);
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QSKIP("Only the Windows platform shows the program's window (run with -platform windows).");
    // On Windows itself the setting is the user's own, and a test that stops half-way would leave
    // it changed; wine's prefix is made anew for every build.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr)
        QSKIP("The display's scale is changed only under wine.");
    const QString work = m_temp.filePath(QStringLiteral("scale"));
    QVERIFY(QDir().mkpath(work));

    DisplayScale display;
    QVERIFY(display.setDpi(96));
    const WindowSize normal = windowProgramSize(work);
    QVERIFY2(normal.problem.isEmpty(), qPrintable(normal.problem));
    QVERIFY(display.setDpi(DWORD(dpi)));
    const WindowSize scaled = windowProgramSize(work);
    QVERIFY2(scaled.problem.isEmpty(), qPrintable(scaled.problem));

    const auto shown = [](const WindowSize &size) {
        return QStringLiteral("%1x%2 (frame %3x%4)")
            .arg(size.client.width())
            .arg(size.client.height())
            .arg(size.frame.width())
            .arg(size.frame.height());
    };
    const QString figures
        = QStringLiteral("the window at 96 dpi: %1; at %2 dpi: %3").arg(shown(normal)).arg(dpi).arg(shown(scaled));
    qInfo("%s", qPrintable(figures));
    // Within a pixel: Qt rounds a scaled size either way.
    QVERIFY2(qAbs(scaled.client.width() - normal.client.width() * scale) <= 1, qPrintable(figures));
    QVERIFY2(qAbs(scaled.client.height() - normal.client.height() * scale) <= 1, qPrintable(figures));
}

QTEST_MAIN(WindowsBehaviourTest)
#include "tst_windowsbehaviour.moc"
