#pragma once

#include <QString>

// The drafts root of --root, or the window's for the user running the program when none is
// given. Throws ExtractionError when the login name cannot be had.
QString drafts_root(const QString &givenRoot);
