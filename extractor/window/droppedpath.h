#pragma once

#include <QString>

// The draft folder meant by a path dragged onto the window: a file stands for the folder that
// holds it (everything before its last slash or backslash, a drive's or share's root keeping its
// separator); a folder, or a path naming nothing, stands for itself.
QString folder_of_dropped_path(const QString &path);

// The text of the folder holding `path`, by its separators alone: "C:/a.txt" gives "C:/",
// "//server/share/a.txt" gives "//server/share/", "/a.txt" gives "/".
QString parent_folder_text(const QString &path);
