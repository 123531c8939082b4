#pragma once

#include <QString>

#include <optional>
#include <vector>

class JsonText;

// One draft as JianyingPro's drafts index lists it.
struct IndexedDraft
{
    QString name;   // draft_name, or the folder's own name when the index gives no text there
    QString folder; // draft_fold_path, as the index gives it
    std::optional<qint64> modified; // tm_draft_modified, microseconds since 1970, when usable
    QString problem; // why the entry cannot be used (not an object, no folder path), for the user
};

// Every draft of a drafts index, in index order.
struct DraftsIndex
{
    QString path; // the index file, for messages
    std::vector<IndexedDraft> drafts;
};

// The path of the drafts index in the drafts root `js_root_path`: among the entries of the
// root, in the file system's own listing order and hidden ones included, the first whose name
// contains ".json". Throws ExtractionError when the root is missing, not a folder, unreadable or
// holds no such file.
QString drafts_index_path(const QString &js_root_path);

// Reads a drafts index's text. An entry that cannot be used is kept with its problem, since the
// automatic export needs the first entry only. Throws ExtractionError when the file is no index
// at all.
DraftsIndex read_drafts_index(const JsonText &index);

// The drafts index of the drafts root `root`, every entry usable. Throws ExtractionError saying
// what is missing or wrong, and where.
DraftsIndex load_drafts_index(const QString &root);

// The folder of the first draft of `index`, the one the automatic export takes. Only that entry
// has to be usable. Throws ExtractionError when the index lists no draft or the first is unusable.
QString first_draft_folder(const DraftsIndex &index);

// The draft folder that JianyingPro lists first in the drafts index of `js_root_path`. Only that
// entry has to be usable. Throws ExtractionError saying what is missing or wrong, and where.
QString draft_folder_from_index(const QString &js_root_path);
