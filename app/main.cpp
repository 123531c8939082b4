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
    QApplication app(argc, argv);
    install_qt_chinese(app);
    return run_main_window(current_login_name());
}
