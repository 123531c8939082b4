#pragma once

#include "userprofile.h"

#include <QString>

#include <optional>

// --list: prints every draft of the drafts index in `root` (empty: the editor's, as drafts_root()
// finds it), in index order,
// one a line: name, folder and last modification in local time, separated by tabs, with a fourth
// column when the folder no longer exists.
// Returns the exit status; throws ExtractionError for the user.
int run_draft_list(const QString &root, std::optional<Editor> editor = std::nullopt);
