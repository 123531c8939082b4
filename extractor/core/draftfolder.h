#pragma once

#include <QString>

// The files of a JianyingPro draft folder.

QString draft_file_name();      // "draft_content.json", the timeline file of the Windows editions
QString draft_info_file_name(); // "draft_info.json", the timeline file of macOS and newer editions

// The timeline file of `draftFolder`: draft_content.json, or draft_info.json where the former is
// missing. Throws ExtractionError when the folder has neither.
QString compat_draft_path(const QString &draftFolder);

// What to tell the user when nothing exists at the draft folder path `folder`.
QString missing_draft_folder_message(const QString &folder);
