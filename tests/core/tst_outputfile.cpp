/*
 * Checks that write_text_file writes one text under each combination of byte-order mark and CR LF
 * line ends, comparing the file's bytes with a table. It also checks that afterwards the folder
 * holds only the target file.
 */
#include "outputfile.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class OutputFileTest : public QObject
{
    Q_OBJECT

private slots:
    void styles_data();
    void styles();
};

void OutputFileTest::styles_data()
{
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray text = "一\n\n二\r\n";
    // With neither option, the expected bytes are whatever platformText makes of the text, so this
    // row depends on the platform the test runs on.
    QTest::newRow("the window's") << false << false << platformText(text);
    // The mark's three bytes come first, then the same platform text as the row above.
    QTest::newRow("byte-order mark") << true << false << "\xEF\xBB\xBF" + platformText(text);
    // A CR already before a line feed is kept, as Windows' text mode keeps it.
    QTest::newRow("CR LF everywhere") << false << true << QByteArray("一\r\n\r\n二\r\r\n");
    // With both options, every LF becomes CR LF and the CR already present is kept, so "二\r\n" is
    // written as "二\r\r\n".
    QTest::newRow("both") << true << true << QByteArray("\xEF\xBB\xBF一\r\n\r\n二\r\r\n");
}

void OutputFileTest::styles()
{
    QFETCH(bool, byteOrderMark);
    QFETCH(bool, crlf);
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("字幕.srt"));

    write_text_file(path, "一\n\n二\r\n", TextFileStyle{byteOrderMark, crlf});

    QCOMPARE(readFile(path), bytes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("字幕.srt")});
}

QTEST_GUILESS_MAIN(OutputFileTest)
#include "tst_outputfile.moc"
