#pragma once

#include "mainform.h"

#include <QMainWindow>

#include <exception>
#include <optional>

// Thrown when the window cannot be built because the platform does not tell who is logged in,
// without which the editor's drafts cannot be found.
class LoginNameUnavailable : public std::exception
{
public:
    const char *what() const noexcept override { return "login name unavailable"; }
    static QString message();
};

// The program's main window and the controller of everything the user does in it.
class MainWindow : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    // `loginName` as the platform reported it; none makes construction throw LoginNameUnavailable.
    MainWindow(const std::optional<QString> &loginName, QWidget *parent);

    const QString username;       // login name of the current user
    const QString json_root_path; // JianyingPro's drafts root of that user, ending with "/"

public slots:
    // xianshi1 ("show"): appends one text, e.g. a subtitle entry from a worker, to the log pane.
    void xianshi1(const QString &s);
};
