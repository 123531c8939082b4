#pragma once

#include <QString>

#include <optional>
#include <vector>

// One draft as JianyingPro's drafts index lists it.
struct IndexedDraft
{
    QString name;   // draft_name, or the folder's own name when the index gives none
    QString folder; // draft_fold_path, as the index gives it
    std::optional<qint64> modified; // tm_draft_modified, microseconds since 1970, when usable
};

// Every draft of a drafts index, in index order.
struct DraftsIndex
{
    QString path; // the index file, for messages
    std::vector<IndexedDraft> drafts;
};

// Reads the drafts index of the drafts root `root`, found as draft_folder_from_index finds it.
// An index without drafts gives an empty list. Throws ExtractionError saying what is missing or
// wrong, and where.
DraftsIndex read_drafts_index(const QString &root);
