#pragma once

#include <QString>

// Shows the folder `path` in the platform's file manager, the way a double click would. No shell
// command is built from the path. Returns false when the platform could not open it.
bool open_folder(const QString &path);
