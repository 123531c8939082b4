/*
 * Builds the main window only when the login name is known. The one-argument constructor asks the
 * platform for the name. requireLoginName throws LoginNameUnavailable when there is none. The
 * drafts root is derived from the name.
 */
#include "mainwindow.h"

#include "userprofile.h"

#include <QPlainTextEdit>

namespace {

const QString &requireLoginName(const std::optional<QString> &loginName)
{
    if (!loginName)
        throw LoginNameUnavailable();
    return *loginName;
}

} // namespace

QString LoginNameUnavailable::message()
{
    return QStringLiteral("无法获取当前用户的登录名，找不到剪映草稿目录，程序无法启动。");
}

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(current_login_name(), parent)
{
}

// username is declared before json_root_path, so it is set first, as drafts_root_for(username)
// needs.
MainWindow::MainWindow(const std::optional<QString> &loginName, QWidget *parent)
    : QMainWindow(parent)
    , username(requireLoginName(loginName))
    , json_root_path(drafts_root_for(username))
{
    setupUi(this);
    setFixedSize(width(), height());
    setAcceptDrops(true);
}

void MainWindow::xianshi1(const QString &s)
{
    plainTextEdit->appendPlainText(s);
}
