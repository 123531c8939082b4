#include "droppedpath.h"
#include "mainwindow.h"
#include "modalanswers.h"
#include "testsupport.h"
#include "userprofile.h"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;

// Stands in for the platform's file manager.
class FolderOpenRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

class MainWindowActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFoldersAreWarnedAbout_data();
    void missingFoldersAreWarnedAbout();
    void automaticButtonExportsThroughTheIndex();
    void manualButtonExportsTheTypedFolder();
    void failedRunShowsItsMessage_data();
    void failedRunShowsItsMessage();
    void twoQuickPressesGiveTwoWholeRuns();
    void closingWaitsForTheRunningExport();
    void folderButtonOpensTheDraftsRoot();
    void dragNamesTheDraftFolder_data();
    void dragNamesTheDraftFolder();
    void dragMovesAndDropsClearTheLog();
    void parentFolderText_data();
    void parentFolderText();
    void donationDialog();

private:
    QString makeDraft(const QString &name, int subtitles, const QByteArray &word = "字幕") const;
    QString makeDraftsRoot(const QString &draftFolder) const;
    static void press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<MainWindow> m_window;
    QString m_previousFolder;
};

void MainWindowActionsTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_temp->path()).mkdir(QStringLiteral("work")));
    m_previousFolder = QDir::currentPath();
    // Away from Windows the window's drafts root, "C:/Users/...", is relative to this folder.
    QVERIFY(QDir::setCurrent(m_temp->filePath(QStringLiteral("work"))));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWindowActionsTest::cleanup()
{
    m_window.reset(); // waits for its workers
    QDir::setCurrent(m_previousFolder);
    m_temp.reset();
}

QString MainWindowActionsTest::makeDraft(const QString &name, int subtitles, const QByteArray &word) const
{
    return writeDraft(m_temp->filePath(QStringLiteral("草稿/") + name),
                      numberedDraft(subtitles, word, 2'000'000, 1'500'000));
}

QString MainWindowActionsTest::makeDraftsRoot(const QString &draftFolder) const
{
    const QString root = m_window->json_root_path;
    if (!QDir().mkpath(root))
        qFatal("cannot create the drafts root");
    writeFile(root + QStringLiteral("root_meta_info.json"),
              R"({"all_draft_store":[{"draft_fold_path":)" + jsonString(draftFolder.toUtf8()) + "}]}");
    return root;
}

void MainWindowActionsTest::missingFoldersAreWarnedAbout_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typedPath");
    QTest::addColumn<QString>("warning");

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
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    m_window->lineEdit->setText(typedPath);
    m_window->xianshi1(QStringLiteral("earlier line"));

    const QList<ModalSeen> seen
        = answerModals([&] { press(m_window->findChild<QPushButton *>(button)); });

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("警告"));
    QCOMPARE(seen[0].text, warning);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(recorder.opened.isEmpty());
    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(), QStringLiteral("earlier line"));
    QVERIFY(!QFile::exists(QStringLiteral("字幕.srt")));
}

void MainWindowActionsTest::automaticButtonExportsThroughTheIndex()
{
    makeDraftsRoot(makeDraft(QStringLiteral("自动"), 2));

    press(m_window->pushButton);

    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(),
                 QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\n字幕1\n\n\n2\n00:00:02,000 --> 00:00:03,500\n字幕2\n\n"));
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("字幕1\n字幕2\n"));
}

void MainWindowActionsTest::manualButtonExportsTheTypedFolder()
{
    m_window->lineEdit->setText(makeDraft(QStringLiteral("手动 草稿"), 1, "手动"));
    press(m_window->pushButton_2);
    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(),
                 QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\n手动1\n\n"));
    QVERIFY(QFile::exists(QStringLiteral("字幕.srt")));
}

void MainWindowActionsTest::failedRunShowsItsMessage_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder without a draft") << "empty" << QStringLiteral("无法打开草稿文件");
    QTest::newRow("a file instead of a folder") << "file" << QStringLiteral("无法打开草稿文件");
    QTest::newRow("24 hours") << "day" << QStringLiteral("暂不支持超过24小时的字幕文件转换");
    QTest::newRow("index names a missing draft") << "auto" << QStringLiteral("不存在");
}

void MainWindowActionsTest::failedRunShowsItsMessage()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QString path = m_temp->filePath(QStringLiteral("草稿/空"));
    QVERIFY(QDir().mkpath(path));
    if (setup == QLatin1String("file")) {
        path += QStringLiteral("/notes.txt");
        writeFile(path, "x");
    } else if (setup == QLatin1String("day")) {
        writeDraft(path, draftJson({{"0", "86400000000"}}, {fontMarkup("x")}));
    }
    QPushButton *button = m_window->pushButton_2;
    if (setup == QLatin1String("auto")) {
        makeDraftsRoot(m_temp->filePath(QStringLiteral("已删除")));
        button = m_window->pushButton;
    }
    m_window->lineEdit->setText(path);

    const QList<ModalSeen> seen = answerModals([&] { press(button); }, 1);
    QCOMPARE(seen.size(), 1);

    QCOMPARE(seen[0].title, QStringLiteral("警告"));
    QVERIFY2(seen[0].text.contains(message), qPrintable(seen[0].text));
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());
    QVERIFY(m_window->isVisible()); // the program goes on
}

void MainWindowActionsTest::twoQuickPressesGiveTwoWholeRuns()
{
    const QString big = makeDraft(QStringLiteral("甲"), 3000, "甲");
    const QString small = makeDraft(QStringLiteral("乙"), 2, "乙");

    m_window->lineEdit->setText(big);
    press(m_window->pushButton_2);
    m_window->lineEdit->setText(small);
    press(m_window->pushButton_2);

    QTRY_VERIFY_WITH_TIMEOUT(m_window->plainTextEdit->blockCount() == 3002 * 5, 30'000);
    const QStringList lines = m_window->plainTextEdit->toPlainText().split(QLatin1Char('\n'));
    for (int entry = 0; entry < 3002; ++entry)
        QVERIFY(lines.at(entry * 5 + 2).startsWith(entry < 3000 ? QStringLiteral("甲") : QStringLiteral("乙")));
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("乙1\n乙2\n"));
}

void MainWindowActionsTest::closingWaitsForTheRunningExport()
{
    m_window->lineEdit->setText(makeDraft(QStringLiteral("长"), 20'000, "长"));
    press(m_window->pushButton_2);
    m_window->close();
    m_window.reset(); // must neither crash nor cut the export short

    QCOMPARE(readFile(QStringLiteral("文本.txt")).count('\n'), 20'000);
    QVERIFY(readFile(QStringLiteral("字幕.srt")).endsWith(platformText("长20000\n\n")));
}

void MainWindowActionsTest::folderButtonOpensTheDraftsRoot()
{
    const QString root = makeDraftsRoot(QStringLiteral("x"));
    FolderOpenRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");

    const QList<ModalSeen> seen = answerModals([&] { press(m_window->pushButton_3); });

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(seen.isEmpty());
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(root)});
}

void MainWindowActionsTest::dragNamesTheDraftFolder_data()
{
    QTest::addColumn<QStringList>("items"); // relative to the temporary folder; "http:" kept as is
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("pathField"); // relative to the temporary folder; "=" the field as it was

    QTest::newRow("a draft folder") << QStringList{QStringLiteral("草稿/拖入")} << true << QStringLiteral("草稿/拖入");
    QTest::newRow("a file inside a draft")
        << QStringList{QStringLiteral("草稿/拖入/draft_content.json")} << true << QStringLiteral("草稿/拖入");
    QTest::newRow("several items: the first counts")
        << QStringList{QStringLiteral("草稿/拖入/draft_content.json"), QStringLiteral("草稿")} << true
        << QStringLiteral("草稿/拖入");
    QTest::newRow("a path naming nothing") << QStringList{QStringLiteral("草稿/没有")} << true << QStringLiteral("草稿/没有");
    QTest::newRow("a web address") << QStringList{QStringLiteral("http://example.com/a.json")} << true << QString();
    QTest::newRow("no address at all") << QStringList() << false << QStringLiteral("=");
}

void MainWindowActionsTest::dragNamesTheDraftFolder()
{
    QFETCH(QStringList, items);
    QFETCH(bool, accepted);
    QFETCH(QString, pathField);
    makeDraft(QStringLiteral("拖入"), 1);
    const QString base = m_temp->path() + QLatin1Char('/');
    m_window->lineEdit->setText(QStringLiteral("之前的路径"));
    m_window->xianshi1(QStringLiteral("earlier line"));
    QTRY_VERIFY(!m_window->plainTextEdit->toPlainText().isEmpty());

    QMimeData data;
    QList<QUrl> urls;
    for (const QString &item : items)
        urls << (item.startsWith(QLatin1String("http:")) ? QUrl(item) : QUrl::fromLocalFile(base + item));
    if (urls.isEmpty())
        data.setText(QStringLiteral("some text"));
    else
        data.setUrls(urls);
    QDragEnterEvent enter(QPoint(200, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);

    QCOMPARE(enter.isAccepted(), accepted);
    const QString expected = pathField == QLatin1String("=") ? QStringLiteral("之前的路径")
        : pathField.isEmpty()                                 ? QString()
                                                              : base + pathField;
    QCOMPARE(m_window->lineEdit->text(), expected);
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());
}

void MainWindowActionsTest::dragMovesAndDropsClearTheLog()
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_temp->path())});
    QDragEnterEvent enter(QPoint(200, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);

    m_window->xianshi1(QStringLiteral("a line from a running worker"));
    QDragMoveEvent move(QPoint(210, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &move);
    QTest::qWait(50);
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());

    m_window->xianshi1(QStringLiteral("another line"));
    QTRY_VERIFY(!m_window->plainTextEdit->toPlainText().isEmpty());
    QDropEvent drop(QPointF(210, 25), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &drop);
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty());
    QVERIFY(!drop.isAccepted()); // the dragged files are neither copied nor moved
    QCOMPARE(m_window->lineEdit->text(), m_temp->path());
}

void MainWindowActionsTest::parentFolderText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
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
    for (int press = 0; press < 2; ++press) {
        const QList<ModalSeen> seen = answerModals([this] { MainWindowActionsTest::press(m_window->pushButton_4); });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].className, QStringLiteral("Dialog"));
        QVERIFY(seen[0].topLevel);
        QVERIFY(seen[0].parentless);
        QCOMPARE(seen[0].minimumSize, seen[0].maximumSize); // cannot be resized
        QVERIFY(seen[0].closedByEscape);
    }
    QTRY_COMPARE(m_window->plainTextEdit->toPlainText(), QStringLiteral("kept"));
}

QTEST_MAIN(MainWindowActionsTest)
#include "tst_mainwindowactions.moc"
