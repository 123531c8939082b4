#include "logpanefeeder.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

namespace {

// Each slice stops soon after this long. A single append can still take tens of milliseconds when
// the document grows its storage, so the slice stays well below the 100 ms at which a user feels
// a stall.
constexpr qint64 kSliceMilliseconds = 24;
// Entries joined into one append. Small enough that one append stays far below the slice time.
constexpr int kEntriesPerAppend = 256;

} // namespace

LogPaneFeeder::LogPaneFeeder(QPlainTextEdit *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
}

void LogPaneFeeder::append(const QString &text)
{
    m_pending.append(text);
    if (!m_sliceScheduled) {
        m_sliceScheduled = true;
        QTimer::singleShot(0, this, &LogPaneFeeder::appendSlice);
    }
}

void LogPaneFeeder::clear()
{
    m_pane->clear();
    m_pending.clear();
    m_nextPending = 0;
}

void LogPaneFeeder::appendSlice()
{
    m_sliceScheduled = false;
    if (m_pending.isEmpty())
        return; // cleared since this slice was scheduled
    QElapsedTimer elapsed;
    elapsed.start();
    while (m_nextPending < m_pending.size() && elapsed.elapsed() < kSliceMilliseconds) {
        // An empty text appended to an empty pane leaves no paragraph behind; a join would.
        while (m_nextPending < m_pending.size() && m_pending.at(m_nextPending).isEmpty()
               && m_pane->document()->isEmpty()) {
            ++m_nextPending;
        }
        int count = 0;
        while (count < kEntriesPerAppend && m_nextPending + count < m_pending.size()) {
            // A joining line feed right after a carriage return would merge with it into one
            // line break, so such an entry ends the join.
            if (m_pending.at(m_nextPending + count++).endsWith(QLatin1Char('\r')))
                break;
        }
        // One paragraph per entry: joining with line feeds leaves the same blocks behind as
        // appending the entries one by one.
        m_pane->appendPlainText(m_pending.mid(m_nextPending, count).join(QLatin1Char('\n')));
        m_nextPending += count;
    }

    if (m_nextPending < m_pending.size()) {
        m_sliceScheduled = true;
        // Through a timer, not a posted call: posted calls run ahead of repaints and input, and
        // two slices would then follow each other with the window frozen in between.
        QTimer::singleShot(1, this, &LogPaneFeeder::appendSlice);
        return;
    }
    m_pending.clear();
    m_nextPending = 0;
    emit drained();
}
