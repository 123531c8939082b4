// Vellora: exports the subtitles of a JianyingPro draft from a small window.

#include "iconres.h"
#include "mainwindow.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // Both bundles before any window: the forms refer to their entries.
    iconres::ensure_loaded();
    Q_INIT_RESOURCE(tipres);

    // Read when the application object is built: the fixed-size window scales with the screen.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);

    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>();
    } catch (const LoginNameUnavailable &) {
        std::fprintf(stderr, "%s\n", LoginNameUnavailable::message().toUtf8().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Vellora"), LoginNameUnavailable::message());
        return 1;
    }
    window->show();
    return app.exec();
}
