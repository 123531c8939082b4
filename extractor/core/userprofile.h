#pragma once

#include <QString>

#include <optional>

// The login name of the user running the program, as the platform reports it; none when the
// platform cannot tell.
std::optional<QString> current_login_name();

// JianyingPro's drafts root folder of the user `username`, with forward slashes and a final one.
// The profile folder is taken as "C:/Users/<login name>", which is where the editor puts it.
QString drafts_root_for(const QString &username);
