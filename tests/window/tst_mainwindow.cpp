/*
 * Checks how MainWindow is built from a login name: the drafts-root path derived from it, refusal
 * when no name is available, its fixed size, and the order in which xianshi1 entries reach the log
 * pane. The draft-root and size tests construct the window without showing it, except sizeIsFixed,
 * which needs a real resize attempt.
 */
#include "mainwindow.h"
#include "testsupport.h"
#include "userprofile.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void draftsRootFromTheLoginName_data();
    void draftsRootFromTheLoginName();
    void currentUsersDraftsRoot();
    void noLoginNameNoWindow();
    void sizeIsFixed();
    void logKeepsEntriesInOrder();
};

void MainWindowTest::draftsRootFromTheLoginName_data()
{
    QTest::addColumn<QString>("login");
    QTest::newRow("plain") << QStringLiteral("kelvo");
    // Spaces and Chinese letters go into the path as they are, with no escaping.
    QTest::newRow("spaces and Chinese letters") << QStringLiteral("张 三 Li");
}

void MainWindowTest::draftsRootFromTheLoginName()
{
    QFETCH(QString, login);
    const MainWindow window(login, nullptr, testsupport::scratchSettingsFile());
    QCOMPARE(window.username, login);
    // The root is a fixed prefix, the login, and a fixed suffix ending in a slash; for example,
    // "kelvo" gives C:/Users/kelvo/AppData/Local/... up to com.lveditor.draft/.
    QCOMPARE(window.json_root_path,
             QStringLiteral("C:/Users/") + login + QStringLiteral("/AppData/Local/JianyingPro/User Data/Projects/com.lveditor.draft/"));
}

void MainWindowTest::currentUsersDraftsRoot()
{
    // current_login_name returns an optional; this test needs it to hold a value on the machine
    // that runs it.
    const MainWindow window(current_login_name(), nullptr, testsupport::scratchSettingsFile());
    QCOMPARE(window.username, current_login_name().value());
    QVERIFY(window.json_root_path.endsWith(QLatin1String("com.lveditor.draft/")));
    QVERIFY(window.acceptDrops());
    QVERIFY(window.lineEdit->text().isEmpty());
}

void MainWindowTest::noLoginNameNoWindow()
{
    // With no login name the constructor throws LoginNameUnavailable rather than building a
    // window.
    QVERIFY_EXCEPTION_THROWN(MainWindow(std::nullopt, nullptr), LoginNameUnavailable);
}

void MainWindowTest::sizeIsFixed()
{
    MainWindow window(QStringLiteral("u"), nullptr, testsupport::scratchSettingsFile());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Equal minimum and maximum sizes fix the window at the form's 470x352.
    QCOMPARE(window.minimumSize(), QSize(470, 352));
    QCOMPARE(window.maximumSize(), QSize(470, 352));

    window.resize(800, 600);
    QCOMPARE(window.size(), QSize(470, 352));
}

void MainWindowTest::logKeepsEntriesInOrder()
{
    MainWindow window(QStringLiteral("u"), nullptr, testsupport::scratchSettingsFile());
    window.xianshi1(QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n你好\n\n"));
    window.xianshi1(QStringLiteral("2\n00:00:01,000 --> 00:00:02,000\n世界\n\n"));

    // Each entry becomes its own block, so an entry ending in "\n\n" followed by the next gives
    // three newlines between them; QTRY is needed because the pane is fed asynchronously.
    QTRY_COMPARE(window.plainTextEdit->toPlainText(),
             QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n你好\n\n\n2\n00:00:01,000 --> 00:00:02,000\n世界\n\n"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
