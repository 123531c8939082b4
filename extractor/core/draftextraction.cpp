/*
 * Exports a draft folder's subtitles with default choices, giving none when the folder is absent.
 */
#include "draftextraction.h"

#include "draftreader.h"
#include "subtitleexport.h"

std::optional<QStringList> hq_srt(const QString &json_path, const QString &output_dir)
{
    if (!draft_folder_exists(json_path))
        return std::nullopt;
    return export_subtitles(json_path, output_dir, ExportChoices()).blocks;
}
