#pragma once

#include <QString>

#include <functional>

class QThread;

// One worker's run: find the draft folder, convert it by the window's rules, then hand over every
// entry in order and, for a draft without subtitles, the warning that its files are empty; or
// else the failure's message. Nothing escapes: an exception leaving QThread::run would end the
// whole program. Once the worker's thread is asked to stop, the files are still finished but
// nothing more is handed over.
void run_extraction(QThread &worker, const std::function<QString()> &draftFolder,
                    const std::function<void(const QString &)> &emitEntry,
                    const std::function<void(const QString &)> &emitNoSubtitles,
                    const std::function<void(const QString &)> &emitFailure);
