#include "extractionrun.h"

#include "conversionturns.h"
#include "draftextraction.h"
#include "draftfolder.h"
#include "extractionerror.h"

#include <new>

void run_extraction(ConversionTicket &ticket, const std::function<QString()> &draftFolder,
                    const std::function<void(const QString &)> &emitEntry,
                    const std::function<void(const QString &)> &emitFailure)
{
    ticket.waitForTurn();
    try {
        const QString folder = draftFolder();
        const std::optional<QStringList> entries = hq_srt(folder);
        if (!entries)
            throw ExtractionError(missing_draft_folder_message(folder));
        // Still in our turn: the next run's entries queue up behind all of these.
        for (const QString &entry : *entries)
            emitEntry(entry);
    } catch (const ExtractionError &error) {
        emitFailure(error.message());
    } catch (const std::bad_alloc &) {
        emitFailure(QStringLiteral("内存不足，无法完成字幕导出"));
    }
    ticket.finish();
}
