#include "extractionrun.h"

#include "extractionerror.h"
#include "subtitleexport.h"

#include <QThread>

#include <new>

void run_extraction(QThread &worker, const ExportChoices &choices, const std::function<QString()> &draftFolder,
                    const std::function<void(const QString &)> &emitEntry,
                    const std::function<void(const QString &)> &emitNoSubtitles,
                    const std::function<void(const QString &)> &emitFailure)
{
    try {
        // hq_srt's export, with what it found besides the entries. A folder gone since the button
        // was pressed, or never there although the index names it, is a failure with its message;
        // so is a chosen track the draft lacks.
        const ExportResult result = export_subtitles(draftFolder(), QString(), choices);
        // Through the entries' own channel, so that it can only reach the log before them.
        if (!choices.isDefault() && !worker.isInterruptionRequested())
            emitEntry(describe_choices(choices));
        // Which file the subtitles came from, when the first one was encrypted and passed over.
        if (!result.passedOver.isEmpty() && !worker.isInterruptionRequested())
            emitEntry(result.passedOver);
        for (const QString &entry : result.blocks) {
            if (worker.isInterruptionRequested())
                return;
            emitEntry(entry);
        }
        // The check's findings, after the subtitles they name by number.
        for (const QString &finding : result.findings) {
            if (worker.isInterruptionRequested())
                return;
            emitEntry(finding);
        }
        if (!result.noSubtitles.isEmpty() && !worker.isInterruptionRequested())
            emitNoSubtitles(result.noSubtitles);
    } catch (const ExtractionError &error) {
        emitFailure(error.message());
    } catch (const std::bad_alloc &) {
        emitFailure(QStringLiteral("内存不足，无法完成字幕导出"));
    }
}
