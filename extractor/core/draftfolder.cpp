/*
 * Names the two timeline files a draft folder may hold, picks the one present, and words the
 * errors for a folder that has neither or does not exist.
 */
#include "draftfolder.h"

#include "extractionerror.h"

#include <QDir>
#include <QFileInfo>

QString draft_file_name()
{
    return QStringLiteral("draft_content.json");
}

QString draft_info_file_name()
{
    return QStringLiteral("draft_info.json");
}

QString compat_draft_path(const QString &draftFolder)
{
    const QDir folder(draftFolder);
    const QString content = folder.filePath(draft_file_name());
    // draft_content.json is tried first, so a folder holding both files is read from it; existence
    // alone decides, and neither file is opened here.
    if (QFileInfo::exists(content))
        return content;
    const QString info = folder.filePath(draft_info_file_name());
    if (QFileInfo::exists(info))
        return info;
    throw ExtractionError(QStringLiteral("草稿文件夹“%1”中既没有 %2，也没有 %3")
                              .arg(QDir::toNativeSeparators(draftFolder), draft_file_name(), draft_info_file_name()));
}

QString missing_draft_folder_message(const QString &folder)
{
    return QStringLiteral("草稿文件夹“%1”不存在").arg(QDir::toNativeSeparators(folder));
}
