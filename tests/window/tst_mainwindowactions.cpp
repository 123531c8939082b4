/*
 * Drives a shown MainWindow through its four buttons, its path field and drag and drop, against
 * drafts built in a ScratchFolder, and checks the log pane, the exported files, warning dialogs,
 * the busy cursor and folder opening. init makes a fresh folder and a window whose login is
 * random; cleanup destroys the window first, then the folder, then the profile folder made for
 * that login. answerModals runs an action and returns the modal dialogs seen while it ran, as
 * ModalSeen records. FolderOpenRecorder takes the file URLs that QDesktopServices would otherwise
 * hand to the platform. Exports write 字幕.srt and 文本.txt under relative names, which the tests read
 * back.
 */
#include "droppedpath.h"
#include "mainwindow.h"
#include "modalanswers.h"
#include "scratchfolder.h"
#include "testsupport.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUuid>

#include <functional>

using namespace testsupport;

// Stands in for the platform's file manager.
class FolderOpenRecorder : public QObject
{
    Q_OBJECT

public:
    // Routes QDesktopServices::openUrl for file URLs to the open slot, looked up by name, so it
    // must stay a slot; the destructor restores the default handling for later tests.
    FolderOpenRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderOpenRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Arranges the files of one case and returns the button whose press should fail on them.
using FailingPress = std::function<QPushButton *(const ScratchFolder &, MainWindow &)>;
// A std::function needs a registered meta type before QTest can carry it as a data column.
Q_DECLARE_METATYPE(FailingPress)

class MainWindowActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFoldersAreWarnedAbout_data();
    void missingFoldersAreWarnedAbout();
    void automaticButtonExportsThroughTheIndex();
    void manualButtonExportsTheTypedFolder_data();
    void manualButtonExportsTheTypedFolder();
    void returnInThePathFieldIsAPressOfManualExport();
    void failedRunShowsItsMessage_data();
    void failedRunShowsItsMessage();
    void twoQuickPressesGiveTwoWholeRuns();
    void draftDamagedWhileItsExportWaits();
    void busyCursorWhileExportsRunOrWait_data();
    void busyCursorWhileExportsRunOrWait();
    void closingDropsWaitingExportsAndFinishesTheRunningOne();
    void folderButtonOpensTheDraftsRoot();
    void dragNamesTheDraftFolder_data();
    void dragNamesTheDraftFolder();
    void dragWithoutLocalFiles_data();
    void dragWithoutLocalFiles();
    void dragMovesAndDropsClearTheLog();
    void filesDroppedOnTheFieldsActAsOnTheWindow_data();
    void filesDroppedOnTheFieldsActAsOnTheWindow();
    void textDroppedOnThePathFieldIsInserted();
    void parentFolderText_data();
    void parentFolderText();
    void donationDialog();

private:
    // The expected logs show these timings as entries starting every 2 s and lasting 1.5 s, for
    // example 00:00:02,000 --> 00:00:03,500 for the second entry, so the values are microseconds.
    QString makeDraft(const QString &name, int subtitles, const QByteArray &word = "字幕") const
    {
        return m_folder->draft(name, numberedDraft(subtitles, word, 2'000'000, 1'500'000));
    }
    // Writes a drafts root under the window's json_root_path whose index names draftFolder.
    QString makeDraftsRoot(const QString &draftFolder) const
    {
        return ScratchFolder::draftsRoot(m_window->json_root_path, draftFolder);
    }
    // Sends a drag of `data` over `target`: enter, move, drop. Returns whether the enter was accepted.
    static bool dragOver(QWidget *target, QMimeData &data);
    static void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The cursor the user sees over each widget: the application's override, else the widget's own.
    static QList<Qt::CursorShape> cursorsOver(const QList<QWidget *> &widgets)
    {
        QList<Qt::CursorShape> shapes;
        for (const QWidget *widget : widgets) {
            const QCursor *override = QApplication::overrideCursor();
            shapes << (override ? override->shape() : widget->cursor().shape());
        }
        return shapes;
    }

    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    QString m_login;
};

void MainWindowActionsTest::init()
{
    m_folder = std::make_unique<ScratchFolder>();
    // A made-up login: on Windows the drafts root is then a folder under C:/Users that no real
    // user has, so a test never overwrites someone's drafts index.
    m_login = QStringLiteral("vellora-test-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // The window is shown and exposed before each test, because clicks, key presses and cursors
    // need a live window.
    m_window = std::make_unique<MainWindow>(m_login, nullptr, scratchSettingsFile());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWindowActionsTest::cleanup()
{
    m_window.reset(); // waits for its workers
    m_folder.reset();
    // Away from Windows this path is not absolute, so nothing is removed there.
    const QString profile = QStringLiteral("C:/Users/") + m_login;
    if (QDir::isAbsolutePath(profile))
        QDir(profile).removeRecursively();
}

bool MainWindowActionsTest::dragOver(QWidget *target, QMimeData &data)
{
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The move keeps the enter's acceptance, so a target that refused the enter is not credited
    // with accepting the drag.
    move.setAccepted(enter.isAccepted()); // as Qt carries it over
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted();
}

void MainWindowActionsTest::missingFoldersAreWarnedAbout_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typedPath");
    QTest::addColumn<QString>("warning");

    // Each row: the button pressed, the text in the path field, and the exact warning expected.
    QTest::newRow("自动获取 without drafts root") << "pushButton" << QString() << "未找到字幕目录，请自行手动查找";
    QTest::newRow("字幕目录 without drafts root") << "pushButton_3" << QString() << "未找到字幕目录，请自行手动查找";
    QTest::newRow("手动获取 with an empty field") << "pushButton_2" << QString() << "字幕目录地址不正确";
    QTest::newRow("手动获取 with a wrong path") << "pushButton_2" << "D:/没有/这个草稿" << "字幕目录地址不正确";
}

void MainWindowActionsTest::missingFoldersAreWarnedAbout()
{
    QFETCH(QString, button);
    QFETCH(QString, typedPath);
    QFETCH(QString, warning);
    FolderOpenRecorder recorder;
    m_window->lineEdit->setText(typedPath);
    // The earlier line must survive, which shows that a warning does not clear the log.
    m_window->xianshi1(QStringLiteral("earlier line"));

    const QList<ModalSeen> seen
        = answerModals([&] { press(m_window->findChild<QPushButton *>(button)); });

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("警告"));
    QCOMPARE(seen[0].text, warning);
    // The warning offers OK only; the window opens no folder, leaves the log as it was and writes
    // no subtitle file.
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(recorder.opened.isEmpty());
    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(), QStringLiteral("earlier line"));
    QVERIFY(!QFile::exists(QStringLiteral("字幕.srt")));
}

void MainWindowActionsTest::automaticButtonExportsThroughTheIndex()
{
    // The index names the draft, so the automatic button has to find it through the drafts root.
    makeDraftsRoot(makeDraft(QStringLiteral("自动"), 2));

    press(m_window->pushButton);

    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(),
                 QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\n字幕1\n\n\n2\n00:00:02,000 --> 00:00:03,500\n字幕2\n\n"));
    // The text export holds only the subtitle lines, one per line.
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("字幕1\n字幕2\n"));
}

void MainWindowActionsTest::manualButtonExportsTheTypedFolder_data()
{
    QTest::addColumn<QString>("pasted"); // DRAFT stands for the draft folder
    QTest::newRow("as it is") << "DRAFT";
    QTest::newRow("copied as a path in Explorer, with quotes") << "\"DRAFT\"";
    QTest::newRow("quotes and white space around") << " \t\"DRAFT\"  ";
    QTest::newRow("a file inside the draft, quoted") << "\"DRAFT/draft_content.json\"";
}

void MainWindowActionsTest::manualButtonExportsTheTypedFolder()
{
    QFETCH(QString, pasted);
    const QString draft = makeDraft(QStringLiteral("手动 草稿"), 1, "手动");
    // replace() changes pasted in place, so the comparison below checks the field against the real
    // pasted path.
    QApplication::clipboard()->setText(pasted.replace(QStringLiteral("DRAFT"), draft));
    m_window->lineEdit->setFocus();
    // Pasting with Ctrl+V sends the text through the field's own paste handling, as in use.
    QTest::keyClick(m_window->lineEdit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_window->lineEdit->text(), pasted);

    press(m_window->pushButton_2);
    // A successful export shows that quotes, white space and the file name were all reduced to the
    // draft folder.
    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(),
                 QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\n手动1\n\n"));
    QVERIFY(QFile::exists(QStringLiteral("字幕.srt")));
}

void MainWindowActionsTest::returnInThePathFieldIsAPressOfManualExport()
{
    m_window->lineEdit->setFocus();
    // Return in the empty field produces the same warning the manual button gives.
    const QList<ModalSeen> seen = answerModals([&] { QTest::keyClick(m_window->lineEdit, Qt::Key_Return); }, 1);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("字幕目录地址不正确"));

    m_window->lineEdit->setText(makeDraft(QStringLiteral("回车"), 1, "回车"));
    QTest::keyClick(m_window->lineEdit, Qt::Key_Return);
    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(), QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\n回车1\n\n"));
}

void MainWindowActionsTest::failedRunShowsItsMessage_data()
{
    QTest::addColumn<FailingPress>("failingPress");
    QTest::addColumn<QString>("message");

    // Puts the path in the field and hands back the manual button, shared by the rows that export
    // a typed folder.
    const auto manualOn = [](MainWindow &window, const QString &path) {
        window.lineEdit->setText(path);
        return window.pushButton_2;
    };
    QTest::newRow("folder without a draft") << FailingPress([=](const ScratchFolder &f, MainWindow &w) {
        QDir().mkpath(f.path(QStringLiteral("草稿/空")));
        return manualOn(w, f.path(QStringLiteral("草稿/空")));
    }) << QStringLiteral("无法打开草稿文件");
    QTest::newRow("a file instead of a folder") << FailingPress([=](const ScratchFolder &f, MainWindow &w) {
        QDir().mkpath(f.path(QStringLiteral("草稿")));
        writeFile(f.path(QStringLiteral("草稿/notes.txt")), "x");
        return manualOn(w, f.path(QStringLiteral("草稿/notes.txt")));
    }) << QStringLiteral("无法打开草稿文件");
    // 86,400,000,000 µs is exactly 24 hours.
    QTest::newRow("24 hours") << FailingPress([=](const ScratchFolder &f, MainWindow &w) {
        return manualOn(w, f.draft(QStringLiteral("长"), draftJson({{"0", "86400000000"}}, {fontMarkup("x")})));
    }) << QStringLiteral("暂不支持超过24小时的字幕文件转换");
    // The index points at a folder that was never made; the automatic button follows it.
    QTest::newRow("index names a missing draft") << FailingPress([](const ScratchFolder &f, MainWindow &w) {
        ScratchFolder::draftsRoot(w.json_root_path, f.path(QStringLiteral("已删除")));
        return w.pushButton;
    }) << QStringLiteral("不存在");
}

void MainWindowActionsTest::failedRunShowsItsMessage()
{
    QFETCH(FailingPress, failingPress);
    QFETCH(QString, message);
    QPushButton *button = failingPress(*m_folder, *m_window);

    const QList<ModalSeen> seen = answerModals([&] { press(button); }, 1);

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("警告"));
    // The message is only required to contain the expected text, since it may carry more detail.
    QVERIFY2(seen[0].text.contains(message), qPrintable(seen[0].text));
    // A failed run writes nothing to the log.
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());
    QVERIFY(m_window->isVisible()); // the program goes on
}

void MainWindowActionsTest::twoQuickPressesGiveTwoWholeRuns()
{
    // 3000 entries keep the first run busy while the second press arrives, so the second run has
    // to wait its turn.
    const QString big = makeDraft(QStringLiteral("甲"), 3000, "甲");
    const QString small = makeDraft(QStringLiteral("乙"), 2, "乙");

    m_window->lineEdit->setText(big);
    press(m_window->pushButton_2);
    m_window->lineEdit->setText(small);
    press(m_window->pushButton_2);

    // Each entry fills five blocks: number, timing, text and two empty ones, so both runs have
    // finished once the count reaches 3002 × 5, and index entry*5+2 is each entry's text line.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->plainTextEdit->blockCount() == 3002 * 5, 30'000);
    const QStringList lines = m_window->plainTextEdit->toPlainText().split(QLatin1Char('\n'));
    for (int entry = 0; entry < 3002; ++entry)
        QVERIFY(lines.at(entry * 5 + 2).startsWith(entry < 3000 ? QStringLiteral("甲") : QStringLiteral("乙")));
    // Each run rewrites the text file, so only the second run's lines remain.
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("乙1\n乙2\n"));
}

void MainWindowActionsTest::draftDamagedWhileItsExportWaits()
{
    // 5000 entries hold the turn long enough for the second draft to be damaged before its run
    // starts.
    const QString first = makeDraft(QStringLiteral("先"), 5'000, "先");
    const QString second = makeDraft(QStringLiteral("后"), 2, "后");

    // The first export holds the turn while the second draft is replaced by a damaged file.
    m_window->lineEdit->setText(first);
    press(m_window->pushButton_2);
    m_window->lineEdit->setText(second);
    const QList<ModalSeen> seen = answerModals(
        [&] {
            press(m_window->pushButton_2);
            // The draft is damaged after the press; the JSON warning then shows the waiting run
            // reads the file only when its turn comes.
            writeFile(QDir(second).filePath(QStringLiteral("draft_content.json")), "{\"tracks\":[");
        },
        1);

    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].text.contains(QStringLiteral("不是有效的 JSON")), qPrintable(seen[0].text));
    // The first export's text file is still there, starting with its first line.
    QVERIFY(readFile(QStringLiteral("文本.txt")).startsWith(platformText("先1\n")));

    // The window stays usable: the mended draft exports.
    writeDraft(second, numberedDraft(2, "后", 2'000'000, 1'500'000));
    // Clearing the log lets endsWith check only this run's output.
    m_window->plainTextEdit->clear();
    press(m_window->pushButton_2);
    QTRY_VERIFY(m_window->plainTextEdit->toPlainText().endsWith(QStringLiteral("后2\n\n")));
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("后1\n后2\n"));
}

void MainWindowActionsTest::busyCursorWhileExportsRunOrWait_data()
{
    QTest::addColumn<QByteArray>("secondDraft");
    QTest::addColumn<int>("warnings");
    // Two rows: the queued second export either succeeds or fails with one warning.
    QTest::newRow("both succeed") << numberedDraft(2, "乙") << 0;
    QTest::newRow("the last one fails") << QByteArray("not json") << 1;
}

void MainWindowActionsTest::busyCursorWhileExportsRunOrWait()
{
    QFETCH(QByteArray, secondDraft);
    QFETCH(int, warnings);
    const QString big = makeDraft(QStringLiteral("甲"), 3000, "甲");
    const QString second = m_folder->draft(QStringLiteral("乙"), secondDraft);
    // The button, and the two widgets with a cursor of their own that fill most of the window.
    const QList<QWidget *> places{m_window->pushButton_2, m_window->lineEdit, m_window->plainTextEdit->viewport()};
    const QList<Qt::CursorShape> idle{Qt::ArrowCursor, Qt::IBeamCursor, Qt::IBeamCursor};
    const QList<Qt::CursorShape> busy{Qt::BusyCursor, Qt::BusyCursor, Qt::BusyCursor};
    // At rest: an arrow over the button and an I-beam over both text widgets.
    QCOMPARE(cursorsOver(places), idle);

    m_window->lineEdit->setText(big);
    press(m_window->pushButton_2);
    // The busy cursor is set as soon as the press returns, before the export has done any work.
    QCOMPARE(cursorsOver(places), busy);
    m_window->lineEdit->setText(second);
    const QList<ModalSeen> seen = answerModals([&] {
        press(m_window->pushButton_2); // waits behind the first
        QCOMPARE(cursorsOver(places), busy);
        // Waits up to 60 s for both runs to end; a warning from the failing row appears inside
        // this action, so answerModals sees it.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::overrideCursor() == nullptr, 60'000);
    }, warnings);

    QCOMPARE(seen.size(), warnings);
    // The cursors return to their idle shapes only after the last export has ended.
    QCOMPARE(cursorsOver(places), idle);
}

void MainWindowActionsTest::closingDropsWaitingExportsAndFinishesTheRunningOne()
{
    m_window->lineEdit->setText(makeDraft(QStringLiteral("长"), 3000, "长"));
    press(m_window->pushButton_2);
    m_window->lineEdit->setText(makeDraft(QStringLiteral("短"), 2, "短"));
    press(m_window->pushButton_2);
    // The busy cursor is still on while one export runs and another waits.
    QVERIFY(QApplication::overrideCursor() != nullptr);
    m_window->close();
    m_window.reset(); // must neither crash nor cut the running export short
    QCOMPARE(QApplication::overrideCursor(), nullptr); // no busy cursor left over other windows

    // 3000 lines show that the running export wrote its whole text file before the window went
    // away.
    QCOMPARE(readFile(QStringLiteral("文本.txt")).count('\n'), 3000);
    QVERIFY(readFile(QStringLiteral("字幕.srt")).endsWith(platformText("长3000\n\n"))); // not the queued one's
}

void MainWindowActionsTest::folderButtonOpensTheDraftsRoot()
{
    // The drafts root must exist for the folder button to open it rather than warn.
    makeDraftsRoot(QStringLiteral("x"));
    FolderOpenRecorder recorder;

    const QList<ModalSeen> seen = answerModals([&] { press(m_window->pushButton_3); });

    QVERIFY(seen.isEmpty());
    // One press opens exactly one folder.
    QCOMPARE(recorder.opened.size(), 1);
    // Away from Windows the drafts root is relative; the file manager needs the whole path.
    const QFileInfo opened(recorder.opened.first().toLocalFile());
    QVERIFY2(opened.isAbsolute() && opened.isDir(), qPrintable(recorder.opened.first().toString()));
    // Canonical paths compare equal however each side spells the same folder.
    QCOMPARE(opened.canonicalFilePath(), QFileInfo(m_window->json_root_path).canonicalFilePath());
}

void MainWindowActionsTest::dragNamesTheDraftFolder_data()
{
    QTest::addColumn<QStringList>("items"); // inside the temporary folder
    QTest::addColumn<QString>("pathField"); // inside the temporary folder

    // A folder is taken as it is, a file gives its folder, only the first of several items counts,
    // and a path naming nothing is still copied into the field.
    QTest::newRow("a draft folder") << QStringList{QStringLiteral("草稿/拖入")} << QStringLiteral("草稿/拖入");
    QTest::newRow("a file inside a draft")
        << QStringList{QStringLiteral("草稿/拖入/draft_content.json")} << QStringLiteral("草稿/拖入");
    QTest::newRow("several items: the first counts")
        << QStringList{QStringLiteral("草稿/拖入/draft_content.json"), QStringLiteral("草稿")} << QStringLiteral("草稿/拖入");
    QTest::newRow("a path naming nothing") << QStringList{QStringLiteral("草稿/没有")} << QStringLiteral("草稿/没有");
}

void MainWindowActionsTest::dragNamesTheDraftFolder()
{
    QFETCH(QStringList, items);
    QFETCH(QString, pathField);
    makeDraft(QStringLiteral("拖入"), 1);
    m_window->lineEdit->setText(QStringLiteral("之前的路径"));
    m_window->xianshi1(QStringLiteral("earlier line"));
    // The log must hold a line first, so the check below can show that the drag cleared it.
    QTRY_VERIFY(!m_window->plainTextEdit->toPlainText().isEmpty());

    QMimeData data;
    QList<QUrl> urls;
    for (const QString &item : items)
        urls << QUrl::fromLocalFile(m_folder->path(item));
    data.setUrls(urls);
    // Only an enter is sent: the field is filled and the log cleared already on entering.
    QDragEnterEvent enter(QPoint(200, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);

    QVERIFY(enter.isAccepted());
    QCOMPARE(m_window->lineEdit->text(), m_folder->path(pathField));
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());
}

void MainWindowActionsTest::dragWithoutLocalFiles_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("pathField");

    // A web address is accepted but leaves the field empty; a drag carrying text alone is refused
    // and the field keeps its text.
    QTest::newRow("a web address: an empty path") << QList<QUrl>{QUrl(QStringLiteral("http://example.com/a.json"))}
                                                  << true << QString();
    QTest::newRow("text alone: the field is kept") << QList<QUrl>() << false << QStringLiteral("之前的路径");
}

void MainWindowActionsTest::dragWithoutLocalFiles()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    QFETCH(QString, pathField);
    m_window->lineEdit->setText(QStringLiteral("之前的路径"));
    QMimeData data;
    data.setText(QStringLiteral("some text"));
    if (!urls.isEmpty())
        data.setUrls(urls);

    QDragEnterEvent enter(QPoint(200, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);

    QCOMPARE(enter.isAccepted(), accepted);
    QCOMPARE(m_window->lineEdit->text(), pathField);
}

void MainWindowActionsTest::dragMovesAndDropsClearTheLog()
{
    QMimeData data;
    // An empty name gives the scratch folder itself.
    data.setUrls({QUrl::fromLocalFile(m_folder->path(QString()))});
    QDragEnterEvent enter(QPoint(200, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);

    // A line arriving between enter and move, as from a running worker; the move must clear it,
    // including any part still queued, and the wait lets such a write land before the check.
    m_window->xianshi1(QStringLiteral("a line from a running worker"));
    QDragMoveEvent move(QPoint(210, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &move);
    QTest::qWait(50);
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());

    m_window->xianshi1(QStringLiteral("another line"));
    QTRY_VERIFY(!m_window->plainTextEdit->toPlainText().isEmpty());
    // The drop clears the log again, and the field still names the dragged folder.
    QDropEvent drop(QPointF(210, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &drop);
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());
    QVERIFY(!drop.isAccepted()); // the dragged files are neither copied nor moved
    // Comparing as QDir paths ignores differences in how the folder path is spelled.
    QCOMPARE(QDir(m_window->lineEdit->text()), QDir(m_folder->path(QString())));
}

void MainWindowActionsTest::filesDroppedOnTheFieldsActAsOnTheWindow_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("path field") << "lineEdit";
    QTest::newRow("log pane") << "plainTextEdit";
}

void MainWindowActionsTest::filesDroppedOnTheFieldsActAsOnTheWindow()
{
    QFETCH(QString, target);
    const QString draft = makeDraft(QStringLiteral("拖到框里"), 1);
    m_window->lineEdit->setText(QStringLiteral("之前的路径"));
    m_window->xianshi1(QStringLiteral("earlier line"));
    QTRY_VERIFY(!m_window->plainTextEdit->toPlainText().isEmpty());
    QWidget *widget = m_window->findChild<QWidget *>(target);
    if (auto *pane = qobject_cast<QPlainTextEdit *>(widget))
        widget = pane->viewport(); // where the pane takes its drags

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(draft + QStringLiteral("/draft_content.json"))});
    // The return value is the enter's acceptance, which must be true for files on either field.
    QVERIFY(dragOver(widget, data));

    // The field gets the draft folder, not the json file that was dragged.
    QCOMPARE(m_window->lineEdit->text(), draft);
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());
}

void MainWindowActionsTest::textDroppedOnThePathFieldIsInserted()
{
    m_window->lineEdit->clear();
    QMimeData data;
    data.setText(QStringLiteral("D:/草稿"));
    // Plain text dropped on the field is inserted into it by the field itself, unlike on the
    // window, which refuses a drag carrying only text.
    QVERIFY(dragOver(m_window->lineEdit, data));
    QCOMPARE(m_window->lineEdit->text(), QStringLiteral("D:/草稿"));
}

void MainWindowActionsTest::parentFolderText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // The last component and its separator go; roots keep their trailing separator, backslashes
    // stay as they are, and a doubled separator is dropped with the name.
    QTest::newRow("file in a folder") << "C:/草稿/甲/draft_content.json" << "C:/草稿/甲";
    QTest::newRow("backslashes") << "D:\\草稿\\乙\\a.json" << "D:\\草稿\\乙";
    QTest::newRow("doubled separator") << "/home/u//a.txt" << "/home/u";
    QTest::newRow("drive root keeps its slash") << "C:/a.txt" << "C:/";
    QTest::newRow("drive root with a backslash") << "E:\\a.txt" << "E:\\";
    QTest::newRow("share root keeps its slash") << "//server/share/a.txt" << "//server/share/";
    QTest::newRow("folder in a share") << "//server/share/x/a.txt" << "//server/share/x";
    QTest::newRow("Unix root") << "/a.txt" << "/";
}

void MainWindowActionsTest::parentFolderText()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(parent_folder_text(path), folder);
}

void MainWindowActionsTest::donationDialog()
{
    m_window->xianshi1(QStringLiteral("kept"));
    // Pressing twice shows that a second dialog opens after the first is closed.
    for (int press = 0; press < 2; ++press) {
        // The static press is qualified because the loop variable named press hides it.
        const QList<ModalSeen> seen = answerModals([this] { MainWindowActionsTest::press(m_window->pushButton_4); });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].className, QStringLiteral("Dialog"));
        QVERIFY(seen[0].topLevel);
        // The dialog is a top-level window with no parent.
        QVERIFY(seen[0].parentless);
        QCOMPARE(seen[0].minimumSize, seen[0].maximumSize); // cannot be resized
        QVERIFY(seen[0].closedByEscape);
    }
    // The dialog leaves the log as it was.
    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(), QStringLiteral("kept"));
}

QTEST_MAIN(MainWindowActionsTest)
#include "tst_mainwindowactions.moc"
