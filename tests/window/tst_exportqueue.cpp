/*
 * Checks that ExportQueue runs the objects built by worker() one after another in the order they
 * were added, and that dropWaiting discards the ones not yet started while the running one
 * finishes. Each case makes drafts of numbered subtitles in a scratch folder, gathers every entry
 * emitted on the test thread, and reads the files left behind to tell which export wrote last.
 */
#include "exportqueue.h"
#include "manualworker.h"
#include "scratchfolder.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace testsupport;

class ExportQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_folder = std::make_unique<ScratchFolder>(); }
    void cleanup() { m_folder.reset(); }

    void exportsRunOneAtATimeInPressOrder();
    void droppedExportsNeverRun();

private:
    // A manual worker whose entries are collected in `arrivals`, in the order they reach this thread.
    std::unique_ptr<sdhqzm1> worker(int subtitles, const QByteArray &word, QStringList &arrivals)
    {
        auto made = std::make_unique<sdhqzm1>(m_folder->draft(QString::fromUtf8(word), numberedDraft(subtitles, word)));
        // Emitted on the worker's thread, collected on this one.
        connect(made.get(), &sdhqzm1::_signal1, this, [&arrivals](const QString &entry) { arrivals << entry; });
        return made;
    }

    std::unique_ptr<ScratchFolder> m_folder;
};

void ExportQueueTest::exportsRunOneAtATimeInPressOrder()
{
    ExportQueue queue;
    QSignalSpy busy(&queue, &ExportQueue::busyChanged);
    QStringList arrivals;
    // 3000 subtitles against 3, so the first is still running when the second is added; any
    // overlap would mix the two words in arrivals.
    auto big = worker(3000, "甲", arrivals);
    auto small = worker(3, "乙", arrivals);
    const sdhqzm1 *second = small.get();

    queue.add(std::move(big));
    queue.add(std::move(small));
    QVERIFY(!second->isRunning()); // waits for the first
    // busyChanged fires twice for the whole batch, true then false, not once per export.
    QTRY_COMPARE_WITH_TIMEOUT(busy.count(), 2, 120'000);

    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCOMPARE(arrivals.size(), 3003);
    for (int i = 0; i < 3000; ++i)
        QVERIFY(arrivals.at(i).contains(QStringLiteral("甲")));
    for (int i = 3000; i < 3003; ++i)
        QVERIFY(arrivals.at(i).contains(QStringLiteral("乙")));
    // The second ran last and its text file replaced the first's.
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("乙1\n乙2\n乙3\n"));
}

void ExportQueueTest::droppedExportsNeverRun()
{
    QStringList arrivals;
    {
        ExportQueue queue;
        queue.add(worker(3000, "甲", arrivals));
        queue.add(worker(3, "乙", arrivals));
        queue.dropWaiting();
    } // waits for the running export

    // The queue's destruction waited, so the files hold all 3000 of the first export's lines.
    QCOMPARE(readFile(QStringLiteral("文本.txt")).count('\n'), 3000);
    QVERIFY(readFile(QStringLiteral("字幕.srt")).endsWith(platformText("甲3000\n\n")));
    // Delivers queued entries before checking that none came from the dropped export.
    QCoreApplication::processEvents();
    QVERIFY(!arrivals.join(QString()).contains(QStringLiteral("乙")));
}

QTEST_GUILESS_MAIN(ExportQueueTest)
#include "tst_exportqueue.moc"
