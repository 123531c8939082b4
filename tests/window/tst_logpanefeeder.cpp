/*
 * Checks that LogPaneFeeder, which writes appended entries into a QPlainTextEdit after the calls
 * return, leaves the pane with exactly the blocks that one appendPlainText call per entry gives,
 * and that clear() discards entries not yet written. Each data row fills a reference pane directly
 * and a second pane through the feeder, then compares their block lists once the feeder emits
 * drained.
 */
#include "logpanefeeder.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

// Compares block by block rather than by plain text, so an entry split into different lines or
// merged with its neighbour shows up as a different list.
QStringList blocksOf(const QPlainTextEdit &pane)
{
    QStringList blocks;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks;
}

} // namespace

class LogPaneFeederTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOneAppendPerEntry_data();
    void sameAsOneAppendPerEntry();
    void clearDropsWhatIsQueued();
};

void LogPaneFeederTest::sameAsOneAppendPerEntry_data()
{
    QTest::addColumn<QString>("before"); // already in the pane
    QTest::addColumn<QStringList>("entries");

    QStringList many;
    // 3000 entries, each ending in an empty line, give the feeder a long queue, so the row checks
    // that order and block boundaries hold across all of it.
    for (int i = 1; i <= 3000; ++i)
        many << QStringLiteral("%1\n00:00:01,000 --> 00:00:02,000\n第%1句\n\n").arg(i);
    QTest::newRow("subtitle entries, many slices") << QString() << many;
    QTest::newRow("after earlier lines") << QStringLiteral("earlier\nlines") << QStringList{QStringLiteral("a"), QStringLiteral("b\n")};
    // Whatever blocks appendPlainText makes for empty texts on an empty pane is what the feeder
    // must reproduce.
    QTest::newRow("empty texts first, on an empty pane")
        << QString() << QStringList{QString(), QString(), QStringLiteral("x"), QString(), QStringLiteral("y")};
    QTest::newRow("empty text after earlier lines") << QStringLiteral("z") << QStringList{QString(), QStringLiteral("x")};
    QTest::newRow("carriage returns at the edges")
        << QString() << QStringList{QStringLiteral("a\r"), QStringLiteral("b"), QStringLiteral("\rc\r\n"), QStringLiteral("d\r")};
}

void LogPaneFeederTest::sameAsOneAppendPerEntry()
{
    QFETCH(QString, before);
    QFETCH(QStringList, entries);
    QPlainTextEdit oneByOne;
    QPlainTextEdit fed;
    // Appending an empty string would itself add a block, so the rows without earlier lines leave
    // both panes untouched.
    if (!before.isEmpty()) {
        oneByOne.appendPlainText(before);
        fed.appendPlainText(before);
    }
    LogPaneFeeder feeder(&fed);
    // The spy exists before the first append, so a drained emission during the loop cannot be
    // missed.
    QSignalSpy drained(&feeder, &LogPaneFeeder::drained);

    for (const QString &entry : entries) {
        oneByOne.appendPlainText(entry);
        feeder.append(entry);
    }
    QVERIFY(drained.wait(10'000));

    QVERIFY(feeder.isIdle());
    QCOMPARE(blocksOf(fed), blocksOf(oneByOne));
}

void LogPaneFeederTest::clearDropsWhatIsQueued()
{
    QPlainTextEdit pane;
    LogPaneFeeder feeder(&pane);
    feeder.append(QStringLiteral("shown"));
    // Letting the event loop run until the feeder is idle puts "shown" in the pane, so "queued" is
    // the only entry still waiting when clear() runs.
    QTRY_VERIFY(feeder.isIdle());
    feeder.append(QStringLiteral("queued"));

    feeder.clear();
    // Gives the event loop time to write anything clear() failed to drop; the pane must still be
    // empty afterwards.
    QTest::qWait(20);

    QVERIFY(pane.toPlainText().isEmpty());
    feeder.append(QStringLiteral("after"));
    QTRY_COMPARE(pane.toPlainText(), QStringLiteral("after"));
}

QTEST_MAIN(LogPaneFeederTest)
#include "tst_logpanefeeder.moc"
