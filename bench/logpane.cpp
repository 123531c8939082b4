// How fast a burst of subtitle entries, sent one queued signal each from a worker thread, shows up
// in the window's log pane, and how long the user-interface thread stalls meanwhile. The baseline
// appends each entry as it arrives; LogPaneFeeder is what the window uses.
//
//   vellora-bench-logpane [--entries N] [--mode plain|feeder|both] [--check]

#include "logpanefeeder.h"
#include "subtitletime.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Targets for the feeder, from the first entry's arrival on.
constexpr double kShownWithinTargetMs = 1000.0;
constexpr double kMaxStallTargetMs = 100.0;
// Finer than any stall worth reporting, coarse enough not to load the thread it watches.
constexpr int kTickMilliseconds = 5;
// A hung run must end with an error rather than block a script forever.
constexpr int kRunTimeoutMilliseconds = 300000;

enum class Mode { Plain, Feeder };

const char *modeName(Mode mode)
{
    return mode == Mode::Plain ? "plain" : "feeder";
}

// Texts of varying length, so that some lines wrap in a pane as narrow as the window's.
QString subtitleText(int index)
{
    static const QStringList words = {
        QStringLiteral("今天"), QStringLiteral("我们"), QStringLiteral("一起来看"), QStringLiteral("这个视频"),
        QStringLiteral("其实"), QStringLiteral("非常简单"), QStringLiteral("，"), QStringLiteral("大家"),
        QStringLiteral("可以"), QStringLiteral("试一试"), QStringLiteral("剪映"), QStringLiteral("字幕"),
        QStringLiteral("后面"), QStringLiteral("还有"), QStringLiteral("更多内容"), QStringLiteral("OK"),
    };
    quint32 state = quint32(index) * 2654435761u + 12345u;
    const int count = 3 + int(state % 9);
    QString text;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        text += words.at(int((state >> 16) % quint32(words.size())));
    }
    return text;
}

// One SRT block as the worker sends it: number, times, text and the blank line that ends it.
QString subtitleEntry(int index)
{
    const qint64 start = qint64(index) * 2'000'000;
    const qint64 end = start + 1'200'000 + (index % 7) * 100'000;
    // The one-pass arg() keeps a '%' in the text from being taken for a placeholder.
    return QStringLiteral("%1\n%2\n[%3]\n\n").arg(QString::number(index + 1), format_time(start, end), subtitleText(index));
}

class Emitter : public QObject
{
    Q_OBJECT

public:
    explicit Emitter(int count) : m_count(count) {}

    void run()
    {
        for (int i = 0; i < m_count; ++i)
            emit entry(subtitleEntry(i));
    }

signals:
    void entry(const QString &text);

private:
    int m_count;
};

struct Result
{
    Mode mode = Mode::Plain;
    double shownWithinMs = 0;  // first arrival to last entry in the pane and painted
    double inPaneMs = 0;       // first arrival to last entry in the pane, before that paint
    double maxStallMs = 0;     // longest the event loop went without a tick, in that window
    double emittingMs = 0;     // worker start to its last emission
    int paints = 0;            // paint events of the pane between first arrival and done
    int blockCount = 0;
    QString text;
};

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Processes events for a while, so what is measured next does not pay for what came before.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

bool waitExposed(QWidget &window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        const QWindow *handle = window.windowHandle();
        if (handle && handle->isExposed())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return false;
}

// Shaped like the main window: the pane at its size and place, nothing laid out around it.
struct PaneWindow
{
    QWidget window;
    QPlainTextEdit *pane;

    PaneWindow()
        : pane(new QPlainTextEdit(&window))
    {
        window.setWindowTitle(QStringLiteral("vellora-bench-logpane"));
        window.setFixedSize(471, 361);
        pane->setGeometry(20, 160, 431, 181);
    }
};

class PaintCounter : public QObject
{
public:
    bool counting = false;
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (counting && event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

std::optional<Result> measure(Mode mode, int entries, const QElapsedTimer &clock)
{
    PaneWindow shown;
    QPlainTextEdit *pane = shown.pane;
    shown.window.show();
    if (!waitExposed(shown.window)) {
        std::fprintf(stderr, "vellora-bench-logpane: the window was never exposed\n");
        return std::nullopt;
    }
    settle(100);

    PaintCounter paintCounter;
    pane->viewport()->installEventFilter(&paintCounter);

    LogPaneFeeder feeder(pane);
    Emitter emitter(entries);
    QObject receiver;
    QEventLoop loop;
    Result result;
    result.mode = mode;

    int arrived = 0;
    bool done = false;
    qint64 firstNs = -1;
    qint64 lastTickNs = -1;
    qint64 maxGapNs = 0;
    qint64 emitStartNs = 0;
    qint64 emitEndNs = 0;
    bool idleAtEnd = true;

    auto finish = [&] {
        const qint64 inPaneNs = clock.nsecsElapsed();
        idleAtEnd = mode == Mode::Plain || feeder.isIdle();
        // The entries count as shown once the pass that paints them is over.
        QCoreApplication::processEvents();
        const qint64 doneNs = clock.nsecsElapsed();
        done = true;
        paintCounter.counting = false;
        maxGapNs = std::max(maxGapNs, doneNs - lastTickNs);
        result.inPaneMs = ms(inPaneNs - firstNs);
        result.shownWithinMs = ms(doneNs - firstNs);
        loop.quit();
    };

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMilliseconds);
    QObject::connect(&ticker, &QTimer::timeout, &receiver, [&] {
        if (firstNs < 0 || done)
            return;
        const qint64 now = clock.nsecsElapsed();
        maxGapNs = std::max(maxGapNs, now - lastTickNs);
        lastTickNs = now;
    });

    // Auto connection, as in the window: queued, because the worker emits on its own thread.
    QObject::connect(&emitter, &Emitter::entry, &receiver, [&](const QString &entry) {
        if (done)
            return;
        if (firstNs < 0) {
            firstNs = clock.nsecsElapsed();
            lastTickNs = firstNs;
            paintCounter.counting = true;
        }
        ++arrived;
        if (mode == Mode::Plain) {
            pane->appendPlainText(entry);
            if (arrived == entries)
                finish();
        } else {
            feeder.append(entry);
        }
    });
    QObject::connect(&feeder, &LogPaneFeeder::drained, &receiver, [&] {
        if (!done && arrived == entries)
            finish();
    });

    std::unique_ptr<QThread> worker(QThread::create([&] {
        emitStartNs = clock.nsecsElapsed();
        emitter.run();
        emitEndNs = clock.nsecsElapsed();
    }));
    bool timedOut = false;
    QTimer::singleShot(kRunTimeoutMilliseconds, &receiver, [&] {
        timedOut = true;
        loop.quit();
    });

    ticker.start();
    worker->start();
    loop.exec();
    ticker.stop();
    // After a time-out the worker still queues entries; none of them may touch the pane.
    done = true;
    worker->wait();
    pane->viewport()->removeEventFilter(&paintCounter);

    if (timedOut) {
        std::fprintf(stderr, "vellora-bench-logpane: %s: %d of %d entries arrived within %d s\n",
                     modeName(mode), arrived, entries, kRunTimeoutMilliseconds / 1000);
        return std::nullopt;
    }
    if (!idleAtEnd) {
        std::fprintf(stderr, "vellora-bench-logpane: feeder: drained() came with entries still queued\n");
        return std::nullopt;
    }
    result.maxStallMs = ms(maxGapNs);
    result.emittingMs = ms(emitEndNs - emitStartNs);
    result.paints = paintCounter.paints;
    result.blockCount = pane->document()->blockCount();
    result.text = pane->toPlainText();
    return result;
}

// Fonts, glyph caches and the platform connection are set up on first use; without this the
// first mode measured would pay for them.
bool warmUp()
{
    PaneWindow shown;
    shown.window.show();
    if (!waitExposed(shown.window)) {
        std::fprintf(stderr, "vellora-bench-logpane: the window was never exposed\n");
        return false;
    }
    for (int i = 0; i < 50; ++i)
        shown.pane->appendPlainText(subtitleEntry(i));
    settle(200);
    return true;
}

int firstDifference(const QString &a, const QString &b)
{
    const int common = int(std::min(a.size(), b.size()));
    for (int i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i))
            return i;
    }
    return common;
}

// Compares one pane with what it should hold; says what differs when it does not.
bool sameAs(const Result &result, int expectedBlocks, const QString &expectedText, const char *what)
{
    if (result.blockCount == expectedBlocks && result.text == expectedText)
        return true;
    std::printf("MISMATCH: %s pane: %d blocks, %d characters; %s: %d blocks, %d characters; "
                "first difference at character %d\n",
                modeName(result.mode), result.blockCount, int(result.text.size()), what, expectedBlocks,
                int(expectedText.size()), firstDifference(result.text, expectedText));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times how fast queued subtitle entries reach the log pane, and the longest "
                       "stall of the user-interface thread meanwhile."));
    parser.addHelpOption();
    const QCommandLineOption entriesOption(QStringLiteral("entries"),
                                           QStringLiteral("Number of entries (default 50000)."),
                                           QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption modeOption(QStringLiteral("mode"),
                                        QStringLiteral("plain, feeder or both (default both)."),
                                        QStringLiteral("mode"), QStringLiteral("both"));
    const QCommandLineOption checkOption(
        QStringLiteral("check"), QStringLiteral("Exit 1 when the feeder misses a target (needs --mode both)."));
    parser.addOptions({entriesOption, modeOption, checkOption});
    parser.process(app);

    auto usageError = [](const char *message) {
        std::fprintf(stderr, "vellora-bench-logpane: %s\n", message);
        return 2;
    };
    if (!parser.positionalArguments().isEmpty())
        return usageError("unexpected argument; see --help");
    bool ok = false;
    const int entries = parser.value(entriesOption).toInt(&ok);
    if (!ok || entries < 1)
        return usageError("--entries must be a positive integer");
    const QString modeText = parser.value(modeOption);
    const bool both = modeText == QLatin1String("both");
    std::vector<Mode> modes;
    if (both || modeText == QLatin1String("plain"))
        modes.push_back(Mode::Plain);
    if (both || modeText == QLatin1String("feeder"))
        modes.push_back(Mode::Feeder);
    if (modes.empty())
        return usageError("--mode must be plain, feeder or both");
    const bool check = parser.isSet(checkOption);
    if (check && !both)
        return usageError("--check judges the feeder against the baseline of the same run; use --mode both");

    if (!warmUp())
        return 2;

    std::vector<Result> results;
    for (Mode mode : modes) {
        std::optional<Result> result = measure(mode, entries, clock);
        if (!result)
            return 2;
        results.push_back(std::move(*result));
    }

    QStringList expectedEntries;
    expectedEntries.reserve(entries);
    for (int i = 0; i < entries; ++i)
        expectedEntries.append(subtitleEntry(i));
    const QString expectedText = expectedEntries.join(QLatin1Char('\n'));
    const int expectedBlocks = int(expectedText.count(QLatin1Char('\n'))) + 1;

    std::printf("log pane: %d entries, %d paragraphs, platform %s\n", entries, expectedBlocks,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-8s%9s%20s%19s%19s%8s%15s\n", "mode", "entries", "shown within (ms)", "max UI stall (ms)",
                "last in pane (ms)", "paints", "emitting (ms)");
    for (const Result &r : results) {
        std::printf("%-8s%9d%20.1f%19.1f%19.1f%8d%15.1f\n", modeName(r.mode), entries, r.shownWithinMs,
                    r.maxStallMs, r.inPaneMs, r.paints, r.emittingMs);
    }

    bool correct = true;
    for (const Result &r : results)
        correct = sameAs(r, expectedBlocks, expectedText, "expected") && correct;
    if (both)
        correct = sameAs(results[1], results[0].blockCount, results[0].text, "plain pane") && correct;
    std::printf("%s\n", correct ? "content: every pane equals one append per entry"
                                : "content: MISMATCH");

    bool targetsHold = true;
    if (both) {
        const Result &plain = results[0];
        const Result &feeder = results[1];
        const bool shownOk = feeder.shownWithinMs <= kShownWithinTargetMs;
        const bool stallOk = feeder.maxStallMs <= kMaxStallTargetMs;
        targetsHold = shownOk && stallOk;
        std::printf("feeder shown within %.1f ms (plain %.1f ms), target <= %.0f ms: %s\n", feeder.shownWithinMs,
                    plain.shownWithinMs, kShownWithinTargetMs, shownOk ? "holds" : "MISSED");
        std::printf("feeder max UI stall %.1f ms (plain %.1f ms), target <= %.0f ms: %s\n", feeder.maxStallMs,
                    plain.maxStallMs, kMaxStallTargetMs, stallOk ? "holds" : "MISSED");
    }
    std::fflush(stdout);

    if (!correct)
        return 1;
    return check && !targetsHold ? 1 : 0;
}

#include "logpane.moc"
