/*
 * Runs the two worker threads, sdhqzm1 on a draft folder and zdhqzm1 on a drafts root with an
 * index, against drafts arranged in a fresh ScratchFolder, and checks what each run delivers and
 * writes. runToEnd hooks the worker's three signals through queued connections, starts it, waits
 * on the thread and then drains the queued calls, so every check sees the run's complete Delivery.
 * runWorker lets data-driven tests hold either worker as a plain QThread.
 */
#include "automaticworker.h"
#include "manualworker.h"
#include "scratchfolder.h"
#include "testsupport.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// What one worker run delivered, and the output files as they stood when the first entry came.
struct Delivery
{
    QStringList entries;
    QStringList failures;
    QStringList warnings; // of files written without a subtitle
    // Left empty when 字幕.srt does not exist at the moment the first entry is handled.
    QByteArray subtitleFileAtFirstEntry;
};

template<typename Worker>
Delivery runToEnd(Worker &worker)
{
    Delivery delivery;
    // The context object is the worker, created in this thread, so the queued lambdas run here,
    // during processEvents below, and write into `delivery` without a lock.
    QObject::connect(&worker, &Worker::_signal1, &worker, [&delivery](const QString &entry) {
        if (delivery.entries.isEmpty() && QFile::exists(QStringLiteral("字幕.srt")))
            delivery.subtitleFileAtFirstEntry = readFile(QStringLiteral("字幕.srt"));
        delivery.entries << entry;
    }, Qt::QueuedConnection);
    QObject::connect(&worker, &Worker::failed, &worker,
                     [&delivery](const QString &message) { delivery.failures << message; }, Qt::QueuedConnection);
    QObject::connect(&worker, &Worker::noSubtitles, &worker,
                     [&delivery](const QString &message) { delivery.warnings << message; }, Qt::QueuedConnection);
    worker.start();
    // Waiting on the thread itself: a spy on `finished` misses a run that ends before it waits.
    if (!worker.wait(60'000))
        qFatal("worker did not finish");
    QCoreApplication::processEvents(); // the queued entries
    return delivery;
}

// Casts back to the concrete class because runToEnd must name that class's signals; a thread that
// is not sdhqzm1 is taken as zdhqzm1.
Delivery runWorker(QThread &worker)
{
    if (auto *manual = qobject_cast<sdhqzm1 *>(&worker))
        return runToEnd(*manual);
    return runToEnd(*qobject_cast<zdhqzm1 *>(&worker));
}

// Arranges the files of one case and returns the worker that should fail on them.
using FailingRun = std::function<std::unique_ptr<QThread>(const ScratchFolder &)>;

} // namespace

// Lets QTest data columns and QFETCH carry the std::function that builds a failing worker.
Q_DECLARE_METATYPE(FailingRun)

class WorkersTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test function, and each data row of one, gets its own ScratchFolder, released again in
    // cleanup.
    void init() { m_folder = std::make_unique<ScratchFolder>(); }
    void cleanup() { m_folder.reset(); }

    void manualRunSendsEveryEntryAfterBothFiles();
    void automaticRunFindsTheDraftThroughTheIndex();
    void eachWorkerExportsWithItsOwnChoices_data();
    void eachWorkerExportsWithItsOwnChoices();
    void styledExportEndsItsThreadCleanly();
    void emptyDraftSendsOnlyItsWarning_data();
    void emptyDraftSendsOnlyItsWarning();
    void failedRunsTellWhyAndSendNothing_data();
    void failedRunsTellWhyAndSendNothing();

private:
    std::unique_ptr<ScratchFolder> m_folder;
};

void WorkersTest::manualRunSendsEveryEntryAfterBothFiles()
{
    // Three subtitles of one second each, texts 字幕1 to 字幕3, as the expected entries below spell
    // out.
    sdhqzm1 worker(m_folder->draft(QStringLiteral("三条"), numberedDraft(3, "字幕")));
    const Delivery delivery = runToEnd(worker);

    QCOMPARE(delivery.failures, QStringList());
    QCOMPARE(delivery.warnings, QStringList());
    QCOMPARE(delivery.entries, QStringList({QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n字幕1\n\n"),
                                            QStringLiteral("2\n00:00:01,000 --> 00:00:02,000\n字幕2\n\n"),
                                            QStringLiteral("3\n00:00:02,000 --> 00:00:03,000\n字幕3\n\n")}));
    // The subtitle file must hold exactly the entries joined in order, in the platform's text
    // form.
    QCOMPARE(delivery.subtitleFileAtFirstEntry, platformText(delivery.entries.join(QString()).toUtf8()));
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("字幕1\n字幕2\n字幕3\n"));
}

void WorkersTest::automaticRunFindsTheDraftThroughTheIndex()
{
    const QString draft = m_folder->draft(QStringLiteral("自动"), numberedDraft(2, "自动"));
    // The worker gets only a drafts root whose index names the draft, not the draft folder itself.
    zdhqzm1 worker(ScratchFolder::draftsRoot(m_folder->path(QStringLiteral("root/")), draft));
    const Delivery delivery = runToEnd(worker);

    QCOMPARE(delivery.failures, QStringList());
    QCOMPARE(delivery.entries.size(), 2);
    QVERIFY(delivery.entries.at(1).endsWith(QStringLiteral("自动2\n\n")));
}

void WorkersTest::eachWorkerExportsWithItsOwnChoices_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("手动获取") << false;
    QTest::newRow("自动获取") << true;
}

// The choices given at construction are the ones the run uses, named in the first line; choices
// changed after the worker was made do not reach it.
void WorkersTest::eachWorkerExportsWithItsOwnChoices()
{
    QFETCH(bool, automatic);
    ChoiceTexts texts;
    texts.formats = QStringList {QStringLiteral("vtt")};
    // An offset of 1.5 seconds shifts each span: the first subtitle, 0 s to 1 s, becomes
    // 00:00:01,500 to 00:00:02,500.
    texts.offset = QStringLiteral("1.5");
    ExportChoices choices = check_choices(texts).choices;
    const QString draft = m_folder->draft(QStringLiteral("选项"), numberedDraft(2, "选项"));
    std::unique_ptr<QThread> worker;
    if (automatic)
        worker = std::make_unique<zdhqzm1>(ScratchFolder::draftsRoot(m_folder->path(QStringLiteral("root/")), draft),
                                           choices);
    else
        worker = std::make_unique<sdhqzm1>(draft, choices);
    const QString named = describe_choices(choices);
    // Cleared after construction and after its description was taken, so the expected output below
    // can only come from what the worker was given when it was built.
    choices = ExportChoices();

    const Delivery delivery = runWorker(*worker);

    QCOMPARE(delivery.failures, QStringList());
    // The first entry is the description of the choices, then one entry per subtitle.
    QCOMPARE(delivery.entries,
             QStringList({named, QStringLiteral("1\n00:00:01,500 --> 00:00:02,500\n选项1\n\n"),
                          QStringLiteral("2\n00:00:02,500 --> 00:00:03,500\n选项2\n\n")}));
    QVERIFY(named.contains(QStringLiteral("字幕.vtt")) && named.contains(QStringLiteral("+1.5")));
    QVERIFY(readFile(QStringLiteral("字幕.vtt")).startsWith("WEBVTT"));
    // With only vtt chosen, neither the srt nor the text file may be written.
    QVERIFY(!QFile::exists(QStringLiteral("字幕.srt")) && !QFile::exists(QStringLiteral("文本.txt")));
}

// Reading looks keeps a parser and a cache of font families; held per thread, they were freed
// twice when a Windows worker thread ended, which crashed the window after its export.
void WorkersTest::styledExportEndsItsThreadCleanly()
{
    const QByteArray content = R"({"styles":[{"range":[0,2],"size":8,"font":{"path":"C:/fonts/得意黑.ttf"}}],"text":"你好"})";
    const QByteArray json = draftOf({trackJson("text", {segmentJson("T", "0"), segmentJson("T", "2000000")})},
                                    {materialJson("T", content)});
    ChoiceTexts texts;
    texts.formats = QStringList {QStringLiteral("ass")};
    // Two workers, one after the other, each on its own draft folder, so that a second thread also
    // has to start and end cleanly.
    for (int run = 0; run < 2; ++run) {
        sdhqzm1 worker(m_folder->draft(QStringLiteral("样式%1").arg(run), json), check_choices(texts).choices);
        const Delivery delivery = runToEnd(worker);
        QCOMPARE(delivery.failures, QStringList());
        QCOMPARE(delivery.entries.size(), 3); // the choices and two subtitles
    }
    // The file left by the last run must name the font from the draft's style.
    QVERIFY(readFile(QStringLiteral("字幕.ass")).contains("得意黑"));
}

void WorkersTest::emptyDraftSendsOnlyItsWarning_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QStringList>("warnings");
    // The one warning expected when both output files come out empty.
    const QStringList empty {QStringLiteral("草稿中没有字幕，写出的两个文件是空的")};

    QTest::newRow("no segment, no text") << draftJson({}, {}) << empty;
    QTest::newRow("no text track, read by links")
        << draftOf({trackJson("video", {segmentJson("V", "0")}), trackJson("audio", {segmentJson("M", "0")})}, {})
        << empty;
    // By position the text file holds every text material: not empty, nothing to warn of.
    QTest::newRow("texts but no segment") << draftJson({}, {fontMarkup("片头")}) << QStringList();
}

void WorkersTest::emptyDraftSendsOnlyItsWarning()
{
    QFETCH(QByteArray, draft);
    QFETCH(QStringList, warnings);
    // Old outputs are put in place first, so the empty srt checked at the end shows that they were
    // replaced.
    writeOldOutputs();
    sdhqzm1 worker(m_folder->draft(QStringLiteral("空"), draft));
    const Delivery delivery = runToEnd(worker);
    QVERIFY(delivery.entries.isEmpty());
    QVERIFY(delivery.failures.isEmpty());
    QCOMPARE(delivery.warnings, warnings);
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), QByteArray()); // written all the same
}

void WorkersTest::failedRunsTellWhyAndSendNothing_data()
{
    QTest::addColumn<FailingRun>("run");
    QTest::addColumn<QString>("message");

    // Helpers that build a worker, name the drafts root inside the scratch folder, or write an
    // index.json there and return that root.
    const auto manual = [](const QString &folder) { return std::make_unique<sdhqzm1>(folder); };
    const auto automatic = [](const QString &root) { return std::make_unique<zdhqzm1>(root); };
    const auto root = [](const ScratchFolder &f) { return f.path(QStringLiteral("root/")); };
    const auto index = [root](const ScratchFolder &f, const QByteArray &json) {
        QDir().mkpath(root(f));
        writeFile(root(f) + QStringLiteral("index.json"), json);
        return root(f);
    };

    QTest::newRow("draft folder removed after the press")
        << FailingRun([=](const ScratchFolder &f) { return manual(f.path(QStringLiteral("草稿/不存在"))); })
        << QStringLiteral("不存在");
    QTest::newRow("draft that is not JSON")
        << FailingRun([=](const ScratchFolder &f) { return manual(f.draft(QStringLiteral("坏"), "aGVsbG8=")); })
        << QStringLiteral("不是有效的 JSON");
    // The segment starts 86400000000 microseconds in, a full 24 hours, which the run must refuse.
    QTest::newRow("24 hours") << FailingRun([=](const ScratchFolder &f) {
        return manual(f.draft(QStringLiteral("长"), draftJson({{"86400000000", "1"}}, {fontMarkup("x")})));
    }) << QStringLiteral("暂不支持超过24小时的字幕文件转换");
    QTest::newRow("drafts root removed") << FailingRun([=](const ScratchFolder &f) { return automatic(root(f)); })
                                         << QStringLiteral("未找到剪映草稿目录");
    QTest::newRow("root without an index") << FailingRun([=](const ScratchFolder &f) {
        QDir().mkpath(root(f));
        return automatic(root(f));
    }) << QStringLiteral("没有草稿索引文件");
    QTest::newRow("index without drafts")
        << FailingRun([=](const ScratchFolder &f) { return automatic(index(f, R"({"all_draft_store":[]})")); })
        << QStringLiteral("还没有草稿");
    QTest::newRow("indexed draft folder missing") << FailingRun([=](const ScratchFolder &f) {
        return automatic(ScratchFolder::draftsRoot(root(f), f.path(QStringLiteral("草稿/不存在"))));
    }) << QStringLiteral("草稿文件夹");
}

void WorkersTest::failedRunsTellWhyAndSendNothing()
{
    QFETCH(FailingRun, run);
    QFETCH(QString, message);
    writeFile(QStringLiteral("字幕.srt"), "旧");

    // The row's function arranges the files and builds the worker only now, inside this row's own
    // ScratchFolder.
    const std::unique_ptr<QThread> worker = run(*m_folder);
    const Delivery delivery = runWorker(*worker);

    QVERIFY(delivery.entries.isEmpty() && delivery.warnings.isEmpty());
    QCOMPARE(delivery.failures.size(), 1);
    // On a mismatch the actual message is printed, so a changed wording shows at once.
    QVERIFY2(delivery.failures.first().contains(message), qPrintable(delivery.failures.first()));
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), QByteArray("旧"));
}

// A QCoreApplication is enough: the workers need an event loop for the queued signals but no
// window.
QTEST_GUILESS_MAIN(WorkersTest)
#include "tst_workers.moc"
