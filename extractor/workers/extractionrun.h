#pragma once

#include <QString>

#include <functional>

// One worker's run: find the draft folder, convert it, then hand over every entry in order, or the
// failure's message. Nothing escapes: an exception leaving QThread::run would end the whole program.
void run_extraction(const std::function<QString()> &draftFolder,
                    const std::function<void(const QString &)> &emitEntry,
                    const std::function<void(const QString &)> &emitFailure);
