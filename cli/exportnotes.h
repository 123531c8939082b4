#pragma once

#include <QString>

struct ExportResult;

// Tells on standard error, one line each, how a draft was read (an encrypted timeline file passed
// over, the reading by links and why), that the files written are empty because the draft has no
// subtitles, and the findings of a check. `draftName` leads the lines when
// several drafts are exported; it may be empty.
void report_link_reading(const QString &draftName, const ExportResult &result);

// Draft folders as the index spells them, made comparable: "C:\草稿\甲\" and "C:/草稿/甲" are the
// same folder, and so are paths that differ only in case on Windows drives.
QString same_folder_key(const QString &folder);
