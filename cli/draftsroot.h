#pragma once

#include "userprofile.h"

#include <QString>

#include <optional>

// The drafts root to use: --root when given; else the one of the editor --editor names; else
// JianyingPro's, or CapCut's when only that one exists, for the user running the program. Says on
// standard error which editor's root it took, unless --root named it. Throws ExtractionError when
// the login name cannot be had, and when no such root exists.
QString drafts_root(const QString &givenRoot, std::optional<Editor> editor = std::nullopt);
