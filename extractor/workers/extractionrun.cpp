#include "extractionrun.h"

#include "draftextraction.h"
#include "draftfolder.h"
#include "extractionerror.h"

#include <QThread>

#include <new>

void run_extraction(QThread &worker, const std::function<QString()> &draftFolder,
                    const std::function<void(const QString &)> &emitEntry,
                    const std::function<void(const QString &)> &emitFailure)
{
    try {
        const QString folder = draftFolder();
        const std::optional<QStringList> entries = hq_srt(folder);
        if (!entries) {
            // The folder was there when the button was pressed, or the index named it.
            throw ExtractionError(missing_draft_folder_message(folder));
        }
        for (const QString &entry : *entries) {
            if (worker.isInterruptionRequested())
                break;
            emitEntry(entry);
        }
    } catch (const ExtractionError &error) {
        emitFailure(error.message());
    } catch (const std::bad_alloc &) {
        emitFailure(QStringLiteral("内存不足，无法完成字幕导出"));
    }
}
