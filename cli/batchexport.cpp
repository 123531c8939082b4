/*
 * Exports every draft in the drafts index for the command line's --all, each into its own
 * subfolder. run_batch_export checks and creates the output folder, loads the index, then hands
 * each draft to exportInto, which makes the subfolder only when it is absent and removes it again
 * if the export throws. An ExtractionError from one draft becomes a one-line entry in the failure
 * list and the loop goes on; a failed write to standard output ends the whole run. Subfolder names
 * are taken from one UniqueFolderNames for the whole run.
 */
#include "batchexport.h"

#include "clioptions.h"
#include "console.h"
#include "draftsroot.h"
#include "exportnotes.h"
#include "fontcollection.h"

#include "draftfolder.h"
#include "draftsindex.h"
#include "extractionerror.h"
#include "safefoldername.h"
#include "draftreader.h"
#include "subtitleexport.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void exportInto(const IndexedDraft &draft, const QString &subfolder, const CliOptions &options)
{
    // Checked first, so that a draft that is gone leaves no empty subfolder behind.
    if (!draft_folder_exists(draft.folder))
        throw ExtractionError(missing_draft_folder_message(draft.folder));

    // Records whether this call makes the folder; only then may the catch below remove it, so a
    // folder that already existed is left in place.
    const bool created = !QFileInfo::exists(subfolder);
    if (created && !QDir().mkpath(subfolder))
        throw ExtractionError(QStringLiteral("无法创建输出子文件夹“%1”").arg(shown(subfolder)));
    // An existing path that is a file cannot hold the export's files.
    if (!created && !QFileInfo(subfolder).isDir())
        throw ExtractionError(QStringLiteral("输出子文件夹“%1”已被一个同名文件占用").arg(shown(subfolder)));
    try {
        const ExportResult result = export_subtitles(draft.folder, subfolder, options.choices);
        report_link_reading(draft.name, result);
        if (options.collectFonts)
            collect_fonts(draft.name, result);
    } catch (const ExtractionError &) {
        if (created)
            QDir().rmdir(subfolder); // a failed export writes nothing, so the folder made for it is empty
        throw;
    }
}

// Keeps each failure on one line of the summary: "a\nb" becomes "a b".
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

int run_batch_export(const CliOptions &options)
{
    // Checked before mkpath so that a file standing in the way gets its own message.
    if (QFileInfo(options.outputDir).exists() && !QFileInfo(options.outputDir).isDir())
        throw ExtractionError(QStringLiteral("输出文件夹“%1”是一个文件，不是文件夹").arg(shown(options.outputDir)));
    if (!QDir().mkpath(options.outputDir))
        throw ExtractionError(QStringLiteral("无法创建输出文件夹“%1”").arg(shown(options.outputDir)));
    const DraftsIndex index = load_drafts_index(drafts_root(options.draftsRoot, options.editor));
    if (index.drafts.empty()) {
        write_stderr_line(QStringLiteral("vellora-cli：剪映草稿索引“%1”中还没有草稿").arg(shown(index.path)));
        return 0;
    }

    // Progress lines are written only to a terminal, so redirected standard error holds just the
    // summary.
    const bool showProgress = stderr_is_terminal();
    const int total = int(index.drafts.size());
    UniqueFolderNames folderNames;
    QStringList failures;
    int number = 0;
    for (const IndexedDraft &draft : index.drafts) {
        ++number;
        if (showProgress)
            write_stderr_line(QStringLiteral("[%1/%2] 正在导出“%3”").arg(number).arg(total).arg(draft.name));
        // Every draft keeps its folder name whether it fails or not, so a second run after a fix
        // writes into the same folders.
        const QString subfolder = QDir(options.outputDir).filePath(folderNames.take(draft.name));
        try {
            exportInto(draft, subfolder, options);
        } catch (const ExtractionError &error) {
            failures.append(QStringLiteral("  %1：%2").arg(draft.name, oneLine(error.message())));
            continue;
        }
        // A failed write of the result line is not one draft's fault, so it ends the run instead
        // of joining the failures.
        if (!write_stdout((tab_field(draft.name) + QLatin1Char('\t') + shown(subfolder) + QLatin1Char('\n')).toUtf8()))
            throw ExtractionError(QStringLiteral("无法写出标准输出"));
    }

    // Each draft either added a failure or was exported, so the difference counts the exported
    // ones.
    const int exported = total - int(failures.size());
    if (failures.isEmpty()) {
        write_stderr_line(QStringLiteral("vellora-cli：已导出全部 %1 个草稿").arg(total));
        return 0;
    }
    write_stderr_line(QStringLiteral("vellora-cli：共 %1 个草稿，已导出 %2 个，%3 个失败：")
                          .arg(total)
                          .arg(exported)
                          .arg(failures.size()));
    for (const QString &failure : failures)
        write_stderr_line(failure);
    return 1;
}
