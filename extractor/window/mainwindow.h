#pragma once

#include "exportchoices.h"
#include "exportsettings.h"
#include "mainform.h"

#include <QMainWindow>

#include <exception>
#include <memory>
#include <optional>

class BusyCursor;
class Dialog;
class ExportQueue;
class LogPaneFeeder;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QThread;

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
    // The export's choices are kept in the ini file `settingsFile`; empty: the program's own
    // (ExportSettings::programSettingsFile()).
    MainWindow(const std::optional<QString> &loginName, QWidget *parent, const QString &settingsFile = QString());
    // Waits for the running export: a running thread must not be destroyed.
    ~MainWindow() override;

    const QString username;       // login name of the current user
    const QString json_root_path; // JianyingPro's drafts root of that user, ending with "/"

public slots:
    // xianshi1 ("show"): appends one text, e.g. a subtitle entry from a worker, to the log pane.
    void xianshi1(const QString &s);

protected:
    // A drag entering the window names a draft folder: the path field takes it at once.
    void dragEnterEvent(QDragEnterEvent *evn) override;
    void dropEvent(QDropEvent *evn) override;
    void dragMoveEvent(QDragMoveEvent *evn) override;
    // Exports that have not started are dropped; the running one is left to finish.
    void closeEvent(QCloseEvent *event) override;
    // Files dragged over the path field or the log pane go where a drag over the window goes; the
    // log pane's context menu gains the export's choices.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A right click anywhere without a menu of its own offers the export's choices.
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    // Bound by object name when the form is built: one press, one call.
    void on_pushButton_clicked();   // "自动获取"
    void on_pushButton_2_clicked(); // "手动获取"
    void on_pushButton_3_clicked(); // "字幕目录"
    void on_pushButton_4_clicked(); // "打赏"

    void warn(const QString &text);
    // "导出选项…": the dialog of the export's choices; accepted, they are saved and used by the
    // exports pressed from then on.
    void openExportOptions();

private:
    template<typename Worker>
    void queueExport(std::unique_ptr<Worker> worker);
    void showBusy(bool busy);
    void clearLog();
    void showLogMenu(const QContextMenuEvent *event);
    void addExportOptionsItem(QMenu *menu);

    LogPaneFeeder *m_log = nullptr;
    // While exports run or wait; gone with the window, also when it closes in the middle of one.
    std::unique_ptr<BusyCursor> m_busyCursor;
    // Owns every export worker, none with a Qt parent; runs them one after the other.
    std::unique_ptr<ExportQueue> m_exports;
    std::unique_ptr<Dialog> ds; // the donation dialog opened last
    const ExportSettings m_settings;
    ChoiceTexts m_choiceTexts; // as the user gave them, for the dialog
    ExportChoices m_choices; // what every export started from now on uses
};
