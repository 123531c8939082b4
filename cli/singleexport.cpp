#include "singleexport.h"

#include "clioptions.h"
#include "console.h"
#include "draftsroot.h"

#include "draftsindex.h"
#include "extractionerror.h"
#include "subtitleexport.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString draftNamed(const QString &root, const QString &name)
{
    const DraftsIndex index = load_drafts_index(root);
    QStringList folders;
    for (const IndexedDraft &draft : index.drafts) {
        if (draft.name == name)
            folders.append(draft.folder);
    }
    if (folders.isEmpty()) {
        throw ExtractionError(QStringLiteral("剪映草稿索引“%1”中没有名为“%2”的草稿，可用 --list 查看所有草稿")
                                  .arg(QDir::toNativeSeparators(index.path), name));
    }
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

QString draftFolder(const CliOptions &options)
{
    if (options.automatic)
        return draft_folder_from_index(drafts_root(options.draftsRoot));
    if (!options.draftName.isEmpty())
        return draftNamed(drafts_root(options.draftsRoot), options.draftName);
    return options.draftFolder;
}

} // namespace

int run_single_export(const CliOptions &options)
{
    if (!options.outputDir.isEmpty() && !QFileInfo(options.outputDir).isDir())
        throw ExtractionError(
            QStringLiteral("输出文件夹“%1”不存在").arg(QDir::toNativeSeparators(options.outputDir)));

    const QString folder = draftFolder(options);
    const QStringList entries = export_subtitles(folder, options.outputDir, options.choices);
    if (!write_stdout(entries.join(QString()).toUtf8()))
        throw ExtractionError(QStringLiteral("无法写出标准输出"));
    return 0;
}
