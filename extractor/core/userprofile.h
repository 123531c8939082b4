#pragma once

#include <QString>

#include <optional>

// The login name of the user running the program, as the platform reports it; none when the
// platform cannot tell.
std::optional<QString> current_login_name();

// JianyingPro's drafts root folder of the user `username`, with forward slashes and a final one.
// The profile folder is taken as "C:/Users/<login name>", which is where the editor puts it.
QString drafts_root_for(const QString &username);

// The video editors whose drafts the program reads, as the command line names them.
enum class Editor {
    Jianying, // 剪映专业版
    CapCut,   // its international edition, whose drafts stay plain
};

// The drafts root where `editor` keeps the drafts of the user `username` on this platform, with
// forward slashes and a final one: under "C:/Users/<login name>/AppData/Local/" as on Windows, or
// under "~/Movies/" on macOS.
QString editor_drafts_root(Editor editor, const QString &username);
