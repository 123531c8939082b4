#pragma once

#include "exportchoices.h"

#include <QString>

#include <functional>

class QThread;

// One worker's run: find the draft folder, export it with `choices`, then hand over every entry
// in order and, for a draft without subtitles, the warning that its files are empty; or else the
// failure's message. Choices other than the window's own are named first, in one line handed over
// like an entry, so that the log tells why the files differ from the window's usual two. Nothing
// escapes: an exception leaving QThread::run would end the whole program. Once the worker's thread
// is asked to stop, the files are still finished but nothing more is handed over.
void run_extraction(QThread &worker, const ExportChoices &choices, const std::function<QString()> &draftFolder,
                    const std::function<void(const QString &)> &emitEntry,
                    const std::function<void(const QString &)> &emitNoSubtitles,
                    const std::function<void(const QString &)> &emitFailure);
