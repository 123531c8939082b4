#pragma once

#include <QObject>
#include <QThread>

#include <deque>
#include <memory>

// The window's exports, run one at a time in the order of the presses. They all write the same two
// files in the working folder, so two must never run at once; and each run's entries must reach
// the log together, after those of the runs pressed before it.
class ExportQueue : public QObject
{
    Q_OBJECT

public:
    explicit ExportQueue(QObject *parent = nullptr);
    // Drops the exports still waiting and waits for the running one: a running thread must never
    // be destroyed.
    ~ExportQueue() override;

    // Takes a worker whose signals are connected but which is not started yet, and starts it as
    // soon as every export added before it has ended.
    void add(std::unique_ptr<QThread> worker);
    // Forgets the exports that have not started. The running one goes on to its end.
    void dropWaiting();
    // For a window that is closing: drops the waiting exports and lets the running one finish its
    // files without handing over its entries, which nobody would see.
    void close();

signals:
    // An export started while none ran (true), or the last one ended and none waits (false).
    void busyChanged(bool busy);

private:
    void runningFinished();
    void startNext();

    std::unique_ptr<QThread> m_running;
    std::deque<std::unique_ptr<QThread>> m_waiting;
};
