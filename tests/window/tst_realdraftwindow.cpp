#include "mainwindow.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// The manual export of a real draft, driven as a user drives it: a CapCut draft whose second
// track is a video, so only reading it by its links gives its 32 subtitles. The path typed is
// the draft file itself, as users paste it from the file manager.
class RealDraftWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void manualExportOfARealDraft();
};

void RealDraftWindowTest::manualExportOfARealDraft()
{
    const QString drafts = realDraftsFolder();
    if (drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    QTemporaryDir work;
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClicks(window.lineEdit, QDir(drafts).filePath(QStringLiteral("cc620-json-2tracks/draft_content.json")));
        QTest::mouseClick(window.pushButton_2, Qt::LeftButton);

        const QString last = QStringLiteral("32\n00:01:57,600 --> 00:02:02,600\n Baby Starfish, splash the sound!");
        QTRY_VERIFY_WITH_TIMEOUT(window.plainTextEdit->toPlainText().contains(last), 20000);
        QVERIFY(window.plainTextEdit->toPlainText().startsWith(
            QStringLiteral("1\n00:00:00,133 --> 00:00:01,400\nTAITETAI\n\n")));
    }
    QDir::setCurrent(previousFolder);
    const QByteArray subtitles = readFile(work.filePath(QStringLiteral("字幕.srt")));
    QCOMPARE(subtitles.count(platformText("\n\n")), 32);
    QCOMPARE(readFile(work.filePath(QStringLiteral("文本.txt"))).count('\n'), 32);
}

QTEST_MAIN(RealDraftWindowTest)
#include "tst_realdraftwindow.moc"
