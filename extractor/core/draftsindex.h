#pragma once

#include <QString>

// The draft folder that JianyingPro lists first in its drafts index, the file in the drafts root
// `js_root_path` whose name is the first one, in the file system's own listing order, to contain
// ".json". Throws ExtractionError saying what is missing or wrong, and where.
QString draft_folder_from_index(const QString &js_root_path);

// The path of that drafts index file. Throws ExtractionError when the root is missing, not a
// folder, unreadable or holds no such file.
QString drafts_index_path(const QString &js_root_path);
