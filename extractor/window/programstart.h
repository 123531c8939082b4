#pragma once

#include <QString>

#include <optional>

class QCoreApplication;

// Makes Qt's own texts Chinese, like ours: the OK of message boxes, the Close of dialogs, the
// Copy and Paste of context menus. The catalogue is compiled into the program, so nothing more
// has to ship beside it. Call it before any window is built. False when it could not be loaded.
bool install_qt_chinese(QCoreApplication &app);

// Builds the main window for `loginName`, shows it and runs the event loop until it is closed;
// returns the exit status. Without a login name it tells the user why it cannot start instead.
int run_main_window(const std::optional<QString> &loginName);
