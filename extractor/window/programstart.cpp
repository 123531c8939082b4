/*
 * Sets up Qt's Chinese catalogue and runs the main window. A missing login name ends the program
 * with status 1, after stderr and a message box have said why.
 */
#include "programstart.h"

#include "mainwindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <memory>

bool install_qt_chinese(QCoreApplication &app)
{
    Q_INIT_RESOURCE(qttranslation);
    // Parented to the application, so the translator lives as long as the application does. A
    // failed load deletes it at once instead.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int run_main_window(const std::optional<QString> &loginName)
{
    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>(loginName, nullptr);
    } catch (const LoginNameUnavailable &) {
        std::fprintf(stderr, "%s\n", LoginNameUnavailable::message().toUtf8().constData());
        QMessageBox::warning(nullptr, QStringLiteral("警告"), LoginNameUnavailable::message(), QMessageBox::Ok);
        return 1;
    }
    window->show();
    // Closing the window ends the loop; the window's destructor then waits for a running export.
    return QApplication::exec();
}
