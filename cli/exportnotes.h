#pragma once

#include <QString>

struct ExportChoices;
struct ExportResult;

// Tells on standard error, in one line, that a draft was read by its links and why, and that a
// draft read that way has no subtitles. `draftName` leads the line when several drafts are
// exported; it may be empty.
void report_link_reading(const QString &draftName, const ExportResult &result, const ExportChoices &choices);

// Draft folders as the index spells them, made comparable: "C:\草稿\甲\" and "C:/草稿/甲" are the
// same folder, and so are paths that differ only in case on Windows drives.
QString same_folder_key(const QString &folder);
