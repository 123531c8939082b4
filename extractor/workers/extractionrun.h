#pragma once

#include <QString>

#include <functional>

class QThread;

// One worker's run: find the draft folder, convert it, then hand over every entry in order, or the
// failure's message. Nothing escapes: an exception leaving QThread::run would end the whole program.
// Once the worker's thread is asked to stop, the files are still finished but no more entries are
// handed over.
void run_extraction(QThread &worker, const std::function<QString()> &draftFolder,
                    const std::function<void(const QString &)> &emitEntry,
                    const std::function<void(const QString &)> &emitFailure);
