#include "exportqueue.h"

ExportQueue::ExportQueue(QObject *parent)
    : QObject(parent)
{
}

ExportQueue::~ExportQueue()
{
    dropWaiting();
    if (m_running)
        m_running->wait();
}

void ExportQueue::add(std::unique_ptr<QThread> worker)
{
    // The worker's thread emits finished; this queued connection runs the slot on the thread that
    // owns the queue, after every entry the run emitted before it.
    connect(worker.get(), &QThread::finished, this, &ExportQueue::runningFinished, Qt::QueuedConnection);
    m_waiting.push_back(std::move(worker));
    if (!m_running) {
        startNext();
        emit busyChanged(true);
    }
}

void ExportQueue::dropWaiting()
{
    m_waiting.clear(); // never started, so nothing runs in them
}

void ExportQueue::close()
{
    dropWaiting();
    if (m_running)
        m_running->requestInterruption();
}

void ExportQueue::runningFinished()
{
    if (!m_running)
        return;
    m_running->wait(); // returns at once; makes sure the thread function has left
    m_running.reset();
    startNext();
    if (!m_running)
        emit busyChanged(false);
}

void ExportQueue::startNext()
{
    if (m_waiting.empty())
        return;
    m_running = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running->start();
}
