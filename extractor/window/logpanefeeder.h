#pragma once

#include <QObject>
#include <QStringList>

class QPlainTextEdit;

// Feeds lines into a log pane in batches. A worker sends one queued signal per subtitle entry;
// appending each on its own makes the pane re-layout and repaint tens of thousands of times and
// freezes the window for seconds. Here entries are collected as they arrive and appended a slice
// at a time from the event loop, each slice kept short so the window stays responsive. The pane
// ends up exactly as one appendPlainText per entry would leave it.
class LogPaneFeeder : public QObject
{
    Q_OBJECT

public:
    explicit LogPaneFeeder(QPlainTextEdit *pane, QObject *parent = nullptr);

    // Queues `text` to become the pane's next paragraph.
    void append(const QString &text);
    // Empties the pane, including what is still queued.
    void clear();
    // True when everything appended so far is in the pane.
    bool isIdle() const { return m_pending.isEmpty(); }

signals:
    // Everything queued has reached the pane.
    void drained();

private:
    void appendSlice();

    QPlainTextEdit *m_pane;
    QStringList m_pending;
    int m_nextPending = 0; // entries of m_pending before this one are in the pane
    bool m_sliceScheduled = false;
};
