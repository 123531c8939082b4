// Vellora: exports the subtitles of a JianyingPro draft from a small window.

#include "iconres.h"
#include "programstart.h"
#include "userprofile.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Both bundles before any window: the forms refer to their entries.
    iconres::ensure_loaded();
    Q_INIT_RESOURCE(tipres);

    // Read when the application object is built: the fixed-size window scales with the screen.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
#ifdef Q_OS_WIN
    // Qt 5 rounds the factor to a whole number by default, which makes the window twice its size
    // on a display set to 150 %; Windows' 125 % and 150 % are the user's choice, meant as they are.
    // An X server without Xft.dpi gives Qt a factor from the monitor's size in millimetres instead
    // (1.04 under Xvfb), which stays rounded.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
    QApplication app(argc, argv);
    install_qt_chinese(app);
    return run_main_window(current_login_name());
}
