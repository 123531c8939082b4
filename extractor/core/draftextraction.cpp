#include "draftextraction.h"

#include "subtitleexport.h"

#include <QDir>

QString missing_draft_folder_message(const QString &json_path)
{
    return QStringLiteral("草稿文件夹“%1”不存在").arg(QDir::toNativeSeparators(json_path));
}

QString draft_file_name()
{
    return QStringLiteral("draft_content.json");
}

std::optional<QStringList> hq_srt(const QString &json_path, const QString &output_dir)
{
    return export_subtitles(json_path, output_dir, ExportChoices());
}
