#include "mainwindow.h"
#include "modalanswers.h"
#include "testsupport.h"
#include "userprofile.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

// Manual exports of real drafts, driven as a user drives them.
class RealDraftWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void manualExportOfARealDraft();
    void draftWithoutSubtitlesIsWarnedAbout();

private:
    QString m_drafts;
};

void RealDraftWindowTest::init()
{
    VELLORA_REAL_DRAFTS_OR_SKIP(m_drafts);
}

// A CapCut draft whose second track is a video, so only reading it by its links gives its 32
// subtitles. The path typed is the draft file itself, as users paste it from the file manager.
void RealDraftWindowTest::manualExportOfARealDraft()
{
    WorkingFolder work;
    QVERIFY(work.isValid());
    {
        MainWindow window(current_login_name(), nullptr, scratchSettingsFile());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClicks(window.lineEdit, QDir(m_drafts).filePath(QStringLiteral("cc620-json-2tracks/draft_content.json")));
        QTest::mouseClick(window.pushButton_2, Qt::LeftButton);

        const QString last = QStringLiteral("32\n00:01:57,600 --> 00:02:02,600\n Baby Starfish, splash the sound!");
        QTRY_VERIFY_WITH_TIMEOUT(window.plainTextEdit->toPlainText().contains(last), 20000);
        QVERIFY(window.plainTextEdit->toPlainText().startsWith(
            QStringLiteral("1\n00:00:00,133 --> 00:00:01,400\nTAITETAI\n\n")));
    }
    // The window is gone, so its export has ended.
    QCOMPARE(readFile(QStringLiteral("字幕.srt")).count(platformText("\n\n")), 32);
    QCOMPARE(readFile(QStringLiteral("文本.txt")).count('\n'), 32);
}

// A draft with video and music but not one text: the files are written, empty, and the user is
// told why, rather than left to wonder at an empty log.
void RealDraftWindowTest::draftWithoutSubtitlesIsWarnedAbout()
{
    WorkingFolder work;
    QVERIFY(work.isValid());
    writeOldOutputs();
    MainWindow window(current_login_name(), nullptr, scratchSettingsFile());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.lineEdit->setText(QDir(m_drafts).filePath(QStringLiteral("jy560-notext")));

    const QList<ModalSeen> seen
        = answerModals([&] { QTest::mouseClick(window.pushButton_2, Qt::LeftButton); }, 1);

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("警告"));
    QCOMPARE(seen[0].text, QStringLiteral("草稿中没有字幕，写出的两个文件是空的"));
    QVERIFY(window.plainTextEdit->toPlainText().isEmpty());
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), QByteArray());
    QCOMPARE(readFile(QStringLiteral("文本.txt")), QByteArray());
}

QTEST_MAIN(RealDraftWindowTest)
#include "tst_realdraftwindow.moc"
