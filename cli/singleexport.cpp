/*
 * Runs a one-draft export. chosen_draft_folder resolves the draft folder from --auto, --draft or
 * the folder argument, in that order of precedence. run_single_export first checks the output
 * folder, then exports, reports notes and optional font collection on standard error, and finally
 * prints the subtitle blocks on standard output.
 */
#include "singleexport.h"

#include "clioptions.h"
#include "console.h"
#include "draftsroot.h"
#include "exportnotes.h"
#include "fontcollection.h"

#include "draftsindex.h"
#include "extractionerror.h"
#include "fileproblem.h"
#include "subtitleexport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Collects the index's folders listed under exactly this name, without repeats, and requires
// exactly one: no match and several matches each throw, the latter listing the folders found.
QString draftNamed(const QString &root, const QString &name)
{
    const DraftsIndex index = load_drafts_index(root);
    QStringList folders;
    QStringList seen;
    for (const IndexedDraft &draft : index.drafts) {
        // The editor may list one folder twice under one name; that is still one draft.
        if (draft.name == name && !seen.contains(same_folder_key(draft.folder))) {
            folders.append(draft.folder);
            seen.append(same_folder_key(draft.folder));
        }
    }
    if (folders.isEmpty()) {
        throw ExtractionError(QStringLiteral("剪映草稿索引“%1”中没有名为“%2”的草稿，可用 --list 查看所有草稿")
                                  .arg(QDir::toNativeSeparators(index.path), name));
    }
    // Two distinct folders with one name cannot be told apart by the name, so the user is asked to
    // give the folder itself.
    if (folders.size() > 1) {
        QStringList shown;
        for (const QString &folder : folders)
            shown.append(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(folder)));
        throw ExtractionError(QStringLiteral("剪映草稿索引“%1”中有 %2 个名为“%3”的草稿（%4），请直接给出草稿文件夹")
                                  .arg(QDir::toNativeSeparators(index.path))
                                  .arg(folders.size())
                                  .arg(name, shown.join(QStringLiteral("、"))));
    }
    return folders.first();
}

} // namespace

QString chosen_draft_folder(const CliOptions &options)
{
    // drafts_root is consulted only for --auto and --draft, so exporting a plain folder argument
    // never needs the login name or an index.
    if (options.automatic)
        return draft_folder_from_index(drafts_root(options.draftsRoot, options.editor));
    if (!options.draftName.isEmpty())
        return draftNamed(drafts_root(options.draftsRoot, options.editor), options.draftName);
    return options.draftFolder;
}

int run_single_export(const CliOptions &options)
{
    const QFileInfo output(options.outputDir);
    // An output path that exists but is a file gets its own message; an empty outputDir skips both
    // checks and means the working folder.
    if (!options.outputDir.isEmpty() && output.exists() && !output.isDir())
        throw ExtractionError(
            QStringLiteral("输出文件夹“%1”是一个文件，不是文件夹").arg(QDir::toNativeSeparators(options.outputDir)));
    // Reached only for a path that does not exist as a folder; missing_path_problem supplies the
    // explanation of what is missing.
    if (!options.outputDir.isEmpty() && !output.isDir())
        throw ExtractionError(QStringLiteral("输出文件夹“%1”%2")
                                  .arg(QDir::toNativeSeparators(options.outputDir), missing_path_problem(options.outputDir)));

    // The output folder is checked before any index is read, so a bad -o is reported before a bad
    // --draft.
    const QString folder = chosen_draft_folder(options);
    const ExportResult result = export_subtitles(folder, options.outputDir, options.choices);
    // An empty draft name makes every note start with just the program prefix.
    report_link_reading(QString(), result);
    // Runs after export_subtitles has written the files, because it looks for the written .ass
    // file in the result.
    if (options.collectFonts)
        collect_fonts(QString(), result);
    // The blocks are joined with no separator and written in one call; a failed write becomes exit
    // status 1 through main.
    if (!write_stdout(result.blocks.join(QString()).toUtf8()))
        throw ExtractionError(QStringLiteral("无法写出标准输出"));
    return 0;
}
