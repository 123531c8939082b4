#include "sdhqzm1.h"
#include "testsupport.h"
#include "zdhqzm1.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// What one worker run delivered, and the output files as they stood when the first entry came.
struct Delivery
{
    QStringList entries;
    QStringList failures;
    QByteArray subtitleFileAtFirstEntry;
};

template<typename Worker>
Delivery runToEnd(Worker &worker)
{
    Delivery delivery;
    QObject::connect(&worker, &Worker::_signal1, &worker, [&delivery](const QString &entry) {
        if (delivery.entries.isEmpty() && QFile::exists(QStringLiteral("字幕.srt")))
            delivery.subtitleFileAtFirstEntry = readFile(QStringLiteral("字幕.srt"));
        delivery.entries << entry;
    }, Qt::QueuedConnection);
    QObject::connect(&worker, &Worker::failed, &worker,
                     [&delivery](const QString &message) { delivery.failures << message; }, Qt::QueuedConnection);
    QSignalSpy finished(&worker, &QThread::finished);
    worker.start();
    if (!finished.wait(60'000))
        qFatal("worker did not finish");
    QCoreApplication::processEvents(); // the queued entries
    return delivery;
}


} // namespace

class WorkersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void manualRunSendsEveryEntryAfterBothFiles();
    void automaticRunFindsTheDraftThroughTheIndex();
    void emptyDraftSendsNothing();
    void failedRunsTellWhyAndSendNothing_data();
    void failedRunsTellWhyAndSendNothing();
    void runsTakeTurnsInCreationOrder();

private:
    QString draft(const QString &name, const QByteArray &json) const
    {
        return writeDraft(m_temp->filePath(QStringLiteral("草稿/") + name), json);
    }

    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_previousFolder;
};

void WorkersTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_temp->path()).mkdir(QStringLiteral("work")));
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_temp->filePath(QStringLiteral("work"))));
}

void WorkersTest::cleanup()
{
    QDir::setCurrent(m_previousFolder);
    m_temp.reset();
}

void WorkersTest::manualRunSendsEveryEntryAfterBothFiles()
{
    sdhqzm1 worker(draft(QStringLiteral("三条"), numberedDraft(3, "字幕")));
    const Delivery delivery = runToEnd(worker);

    QCOMPARE(delivery.failures, QStringList());
    QCOMPARE(delivery.entries, QStringList({QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n字幕1\n\n"),
                                            QStringLiteral("2\n00:00:01,000 --> 00:00:02,000\n字幕2\n\n"),
                                            QStringLiteral("3\n00:00:02,000 --> 00:00:03,000\n字幕3\n\n")}));
    QCOMPARE(delivery.subtitleFileAtFirstEntry, platformText(delivery.entries.join(QString()).toUtf8()));
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("字幕1\n字幕2\n字幕3\n"));
}

void WorkersTest::automaticRunFindsTheDraftThroughTheIndex()
{
    const QString root = m_temp->filePath(QStringLiteral("root/"));
    QVERIFY(QDir().mkpath(root));
    writeFile(root + QStringLiteral("root_meta_info.json"),
              R"({"all_draft_store":[{"draft_fold_path":)"
                  + jsonString(draft(QStringLiteral("自动"), numberedDraft(2, "自动")).toUtf8()) + "}]}");

    zdhqzm1 worker(root);
    const Delivery delivery = runToEnd(worker);

    QCOMPARE(delivery.failures, QStringList());
    QCOMPARE(delivery.entries.size(), 2);
    QVERIFY(delivery.entries.at(1).endsWith(QStringLiteral("自动2\n\n")));
}

void WorkersTest::emptyDraftSendsNothing()
{
    sdhqzm1 worker(draft(QStringLiteral("空"), draftJson({}, {})));
    const Delivery delivery = runToEnd(worker);
    QVERIFY(delivery.entries.isEmpty());
    QVERIFY(delivery.failures.isEmpty());
    QVERIFY(QFile::exists(QStringLiteral("字幕.srt")));
}

void WorkersTest::failedRunsTellWhyAndSendNothing_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");

    QTest::newRow("draft folder removed after the press") << false << "missing" << QStringLiteral("不存在");
    QTest::newRow("draft that is not JSON") << false << "notjson" << QStringLiteral("不是有效的 JSON");
    QTest::newRow("24 hours") << false << "day" << QStringLiteral("暂不支持超过24小时的字幕文件转换");
    QTest::newRow("drafts root removed") << true << "noroot" << QStringLiteral("未找到剪映草稿目录");
    QTest::newRow("root without an index") << true << "noindex" << QStringLiteral("没有草稿索引文件");
    QTest::newRow("index without drafts") << true << "nodrafts" << QStringLiteral("还没有草稿");
    QTest::newRow("indexed draft folder missing") << true << "gone" << QStringLiteral("草稿文件夹");
}

void WorkersTest::failedRunsTellWhyAndSendNothing()
{
    QFETCH(bool, automatic);
    QFETCH(QString, setup);
    QFETCH(QString, message);
    writeFile(QStringLiteral("字幕.srt"), "旧");

    const QString root = m_temp->filePath(QStringLiteral("root/"));
    if (setup != QLatin1String("noroot"))
        QVERIFY(QDir().mkpath(root));
    const auto index = [&root](const QByteArray &json) { writeFile(root + QStringLiteral("index.json"), json); };
    QString folder = m_temp->filePath(QStringLiteral("草稿/不存在"));
    if (setup == QLatin1String("notjson"))
        folder = draft(QStringLiteral("坏"), "aGVsbG8=");
    else if (setup == QLatin1String("day"))
        folder = draft(QStringLiteral("长"), draftJson({{"86400000000", "1"}}, {fontMarkup("x")}));
    else if (setup == QLatin1String("nodrafts"))
        index(R"({"all_draft_store":[]})");
    else if (setup == QLatin1String("gone"))
        index(R"({"all_draft_store":[{"draft_fold_path":)" + jsonString(folder.toUtf8()) + "}]}");

    Delivery delivery;
    if (automatic) {
        zdhqzm1 worker(root);
        delivery = runToEnd(worker);
    } else {
        sdhqzm1 worker(folder);
        delivery = runToEnd(worker);
    }

    QVERIFY(delivery.entries.isEmpty());
    QCOMPARE(delivery.failures.size(), 1);
    QVERIFY2(delivery.failures.first().contains(message), qPrintable(delivery.failures.first()));
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), QByteArray("旧"));
}

void WorkersTest::runsTakeTurnsInCreationOrder()
{
    // The first worker has far more to do, and the second is started before it: the second still
    // waits for its turn, so no two conversions write the files at once and the entries of each
    // run arrive together.
    sdhqzm1 first(draft(QStringLiteral("大"), numberedDraft(20'000, "甲")));
    {
        sdhqzm1 neverStarted(draft(QStringLiteral("无"), numberedDraft(1, "丙"))); // must not hold anyone up
    }
    sdhqzm1 second(draft(QStringLiteral("小"), numberedDraft(3, "乙")));

    QStringList arrivals;
    for (sdhqzm1 *worker : {&first, &second}) {
        connect(worker, &sdhqzm1::_signal1, this, [&arrivals](const QString &entry) { arrivals << entry; },
                Qt::QueuedConnection);
    }
    QSignalSpy firstDone(&first, &QThread::finished);
    QSignalSpy secondDone(&second, &QThread::finished);
    second.start();
    QTest::qWait(50);
    QVERIFY(second.isRunning()); // waiting, not converting
    first.start();
    QVERIFY(firstDone.wait(60'000));
    QVERIFY(secondDone.count() == 1 || secondDone.wait(60'000));
    QTRY_COMPARE(arrivals.size(), 20'003);

    for (int i = 0; i < 20'000; ++i)
        QVERIFY(arrivals.at(i).contains(QStringLiteral("甲")));
    for (int i = 20'000; i < 20'003; ++i)
        QVERIFY(arrivals.at(i).contains(QStringLiteral("乙")));
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("乙1\n乙2\n乙3\n"));
}

QTEST_GUILESS_MAIN(WorkersTest)
#include "tst_workers.moc"
