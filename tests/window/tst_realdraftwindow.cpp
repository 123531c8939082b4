#include "clirun.h"
#include "exportoptionsdialog.h"
#include "exportsettings.h"
#include "logpanefeeder.h"
#include "mainwindow.h"
#include "modalanswers.h"
#include "testsupport.h"
#include "trackpicker.h"
#include "userprofile.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace testsupport;

Q_DECLARE_METATYPE(ChoiceTexts)

// Manual exports of real drafts, driven as a user drives them.
class RealDraftWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void manualExportOfARealDraft();
    void draftWithoutSubtitlesIsWarnedAbout();
    void savedChoicesWriteWhatTheCommandLineWrites_data();
    void savedChoicesWriteWhatTheCommandLineWrites();
    void tracksListedAsTheCommandLineListsThem();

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

void RealDraftWindowTest::savedChoicesWriteWhatTheCommandLineWrites_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QStringList>("options"); // vellora-cli's
    QTest::addColumn<ChoiceTexts>("texts"); // the same, as saved by the window

    ChoiceTexts bilingual;
    bilingual.formats = QStringList {QStringLiteral("srt"), QStringLiteral("txt"), QStringLiteral("ass")};
    bilingual.byLinks = true;
    bilingual.bilingual = QStringList{QStringLiteral("1.8,1.9")};
    // A JianyingPro 8.3 draft whose subtitles, Chinese and English, live in a compound clip.
    QTest::newRow("jy830-subdraft-compound, ASS and a bilingual pair")
        << QStringLiteral("jy830-subdraft-compound")
        << QStringList {QStringLiteral("--format"), QStringLiteral("srt"),         QStringLiteral("--format"),
                        QStringLiteral("txt"),      QStringLiteral("--format"),    QStringLiteral("ass"),
                        QStringLiteral("--compat"), QStringLiteral("--bilingual"), QStringLiteral("1.8,1.9")}
        << bilingual;

    ChoiceTexts split;
    split.splitTracks = true;
    split.offset = QStringLiteral("-0.5");
    split.offsetClip = true;
    split.stripEndPunctuation = true;
    split.crlf = true;
    // A CapCut 8.1 draft of four text tracks, three of them starting at 0.
    QTest::newRow("cc811-quran-4tracks, one set per track, cut before 0")
        << QStringLiteral("cc811-quran-4tracks")
        << QStringList {QStringLiteral("--split-tracks"),
                        QStringLiteral("--offset"),
                        QStringLiteral("-0.5"),
                        QStringLiteral("--offset-clip"),
                        QStringLiteral("--strip-end-punctuation"),
                        QStringLiteral("--crlf")}
        << split;

    ChoiceTexts checked;
    checked.formats = QStringList {QStringLiteral("srt"), QStringLiteral("txt"), QStringLiteral("vtt")};
    checked.mergeDuplicates = true;
    checked.check = true;
    // A macOS draft with one caption twice, on two tracks: merged, and the check's findings logged.
    QTest::newRow("jy590mac-9texttracks, duplicates merged and checked")
        << QStringLiteral("jy590mac-9texttracks")
        << QStringList {QStringLiteral("--format"), QStringLiteral("srt"), QStringLiteral("--format"), QStringLiteral("txt"),
                        QStringLiteral("--format"), QStringLiteral("vtt"), QStringLiteral("--merge-duplicates"), QStringLiteral("--check")}
        << checked;

    // Every other real draft with subtitles, every format, read by links.
    ChoiceTexts every;
    every.formats = QStringList {QStringLiteral("txt"), QStringLiteral("srt"), QStringLiteral("vtt"), QStringLiteral("ass")};
    every.byLinks = true;
    every.stripEndPunctuation = true;
    every.bom = true;
    const QStringList skipped {QStringLiteral("encrypted-draft"), QStringLiteral("jy560-notext"),
                               QStringLiteral("root-jy590-index")};
    const QString drafts = realDraftsFolder();
    for (const QString &draft : drafts.isEmpty() ? QStringList() : QDir(drafts).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (skipped.contains(draft))
            continue;
        QTest::newRow(qPrintable(draft + QStringLiteral(", every format")))
            << draft
            << QStringList {QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--format"), QStringLiteral("srt"),
                            QStringLiteral("--format"), QStringLiteral("vtt"), QStringLiteral("--format"), QStringLiteral("ass"),
                            QStringLiteral("--compat"), QStringLiteral("--strip-end-punctuation"), QStringLiteral("--bom")}
            << every;
    }
}

void RealDraftWindowTest::savedChoicesWriteWhatTheCommandLineWrites()
{
    QFETCH(QString, draft);
    QFETCH(QStringList, options);
    QFETCH(ChoiceTexts, texts);
    const QString folder = QDir(m_drafts).filePath(draft);
    QTemporaryDir cliFolder;
    QVERIFY(cliFolder.isValid());
    const CliRun cli = runCli(options << folder, cliFolder.path());
    QCOMPARE(cli.exitCode, 0);

    WorkingFolder work;
    QVERIFY(work.isValid());
    const QString settings = work.filePath(QStringLiteral("vellora.ini"));
    QCOMPARE(ExportSettings(settings).save(texts), QString());
    {
        MainWindow window(current_login_name(), nullptr, settings);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.lineEdit->setText(folder);
        QTest::mouseClick(window.pushButton_2, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::overrideCursor() == nullptr, 60'000); // the export has ended
        // Its lines reach the pane a slice at a time, possibly after the busy cursor is gone.
        const LogPaneFeeder *feeder = window.findChild<LogPaneFeeder *>();
        QVERIFY(feeder);
        QTRY_VERIFY_WITH_TIMEOUT(feeder->isIdle(), 60'000);
        const QString log = window.plainTextEdit->toPlainText();
        QVERIFY2(log.startsWith(describe_choices(check_choices(texts).choices) + QLatin1Char('\n')),
                 qPrintable(log.left(200)));
        // The findings follow the subtitles, in the command line's words.
        if (texts.check) {
            const QStringList findings = QString::fromUtf8(cli.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("检查"));
            QVERIFY(!findings.isEmpty());
            QVERIFY2(log.trimmed().endsWith(findings.last()), qPrintable(log.right(200)));
        }
    }

    const QStringList written = QDir(work.work()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, QDir(cliFolder.path()).entryList(QDir::Files, QDir::Name));
    QVERIFY(written.size() >= 3);
    for (const QString &file : written) {
        const QByteArray ours = readFile(QDir(work.work()).filePath(file));
        QVERIFY2(ours == readFile(QDir(cliFolder.path()).filePath(file)), qPrintable(file));
        QVERIFY2(!ours.isEmpty(), qPrintable(file));
    }
}

// The dialog's list against vellora-cli --list-tracks, on a draft with tracks inside a compound
// clip and a track without subtitles.
void RealDraftWindowTest::tracksListedAsTheCommandLineListsThem()
{
    const QString folder = QDir(m_drafts).filePath(QStringLiteral("jy830-subdraft-compound"));
    QTemporaryDir cliFolder;
    QVERIFY(cliFolder.isValid());
    const CliRun cli = runCli({QStringLiteral("--list-tracks"), folder}, cliFolder.path());
    QCOMPARE(cli.exitCode, 0);

    ExportOptionsDialog dialog(ChoiceTexts(), folder);
    dialog.show();
    QVERIFY(QTest::qWaitFor([&] { return !dialog.findChild<TrackPicker *>()->isReading(); }, 20'000));
    const auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("tracks"));
    QString rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(row)->text(column);
        rows += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    QCOMPARE(rows, QString::fromUtf8(cli.out));
}

QTEST_MAIN(RealDraftWindowTest)
#include "tst_realdraftwindow.moc"
