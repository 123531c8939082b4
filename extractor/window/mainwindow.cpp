#include "mainwindow.h"

#include "automaticworker.h"
#include "busycursor.h"
#include "donationdialog.h"
#include "droppedpath.h"
#include "exportoptionsdialog.h"
#include "exportqueue.h"
#include "logpanefeeder.h"
#include "manualworker.h"
#include "openfolder.h"
#include "pathfield.h"
#include "userprofile.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

const QString &requireLoginName(const std::optional<QString> &loginName)
{
    if (!loginName)
        throw LoginNameUnavailable();
    return *loginName;
}

QString draftsRootMissingMessage()
{
    return QStringLiteral("未找到字幕目录，请自行手动查找");
}

// Files or folders from a file manager, as opposed to text dragged out of some editor.
bool carriesLocalFiles(const QMimeData *data)
{
    return data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile();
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

MainWindow::MainWindow(const std::optional<QString> &loginName, QWidget *parent, const QString &settingsFile)
    : QMainWindow(parent)
    , username(requireLoginName(loginName))
    , json_root_path(drafts_root_for(username))
    , m_exports(std::make_unique<ExportQueue>())
    , m_settings(settingsFile.isEmpty() ? ExportSettings::programSettingsFile() : settingsFile)
{
    setupUi(this);
    setFixedSize(width(), height());
    setAcceptDrops(true);
    m_log = new LogPaneFeeder(plainTextEdit, this);
    // Both keep Qt's handling of dragged text; dragged files are caught here first.
    lineEdit->installEventFilter(this);
    plainTextEdit->viewport()->installEventFilter(this);
    connect(lineEdit, &QLineEdit::returnPressed, this, &MainWindow::on_pushButton_2_clicked);
    connect(m_exports.get(), &ExportQueue::busyChanged, this, &MainWindow::showBusy);
    // Set here, not in the form: the choices it points to belong to this controller. Shown only
    // while the pane is empty, so it never mixes with subtitles.
    plainTextEdit->setPlaceholderText(QStringLiteral("把草稿文件夹拖到这里；右键 → 导出选项…：格式、轨道、双语"));

    const LoadedChoices loaded = m_settings.load();
    m_choiceTexts = loaded.texts;
    m_choices = loaded.choices;
    for (const QString &line : loaded.ignored)
        xianshi1(line);
}

MainWindow::~MainWindow() = default;

void MainWindow::xianshi1(const QString &s)
{
    m_log->append(s);
}

void MainWindow::clearLog()
{
    m_log->clear();
}

void MainWindow::warn(const QString &text)
{
    QMessageBox::warning(this, QStringLiteral("警告"), text, QMessageBox::Ok);
}

void MainWindow::showBusy(bool busy)
{
    if (busy)
        m_busyCursor = std::make_unique<BusyCursor>();
    else
        m_busyCursor.reset();
}

template<typename Worker>
void MainWindow::queueExport(std::unique_ptr<Worker> worker)
{
    // The worker emits on its own thread; these queued connections run the slots on the
    // user-interface thread, in the order of emission.
    connect(worker.get(), &Worker::_signal1, this, &MainWindow::xianshi1);
    connect(worker.get(), &Worker::failed, this, &MainWindow::warn);
    connect(worker.get(), &Worker::noSubtitles, this, &MainWindow::warn);
    m_exports->add(std::move(worker));
}

void MainWindow::on_pushButton_clicked()
{
    if (!QFileInfo::exists(json_root_path)) {
        warn(draftsRootMissingMessage());
        return;
    }
    queueExport(std::make_unique<zdhqzm1>(json_root_path, m_choices));
}

void MainWindow::on_pushButton_2_clicked()
{
    const QString path = path_in_field(lineEdit->text());
    if (!QFileInfo::exists(path)) {
        warn(QStringLiteral("字幕目录地址不正确"));
        return;
    }
    queueExport(std::make_unique<sdhqzm1>(path, m_choices));
}

void MainWindow::on_pushButton_3_clicked()
{
    if (!QFileInfo::exists(json_root_path)) {
        warn(draftsRootMissingMessage());
        return;
    }
    if (!open_folder(json_root_path))
        warn(QStringLiteral("无法打开字幕目录“%1”").arg(QDir::toNativeSeparators(json_root_path)));
}

void MainWindow::on_pushButton_4_clicked()
{
    ds = std::make_unique<Dialog>();
    ds->exec();
}

void MainWindow::openExportOptions()
{
    ExportOptionsDialog dialog(m_choiceTexts, path_in_field(lineEdit->text()), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_choiceTexts = dialog.texts();
    m_choices = dialog.choices();
    const QString problem = m_settings.save(m_choiceTexts);
    if (!problem.isEmpty())
        warn(problem);
}

void MainWindow::addExportOptionsItem(QMenu *menu)
{
    QAction *item = menu->addAction(QStringLiteral("导出选项…"));
    // Queued: the dialog opens from the window's own event loop once the menu has gone.
    connect(item, &QAction::triggered, this, &MainWindow::openExportOptions, Qt::QueuedConnection);
}

void MainWindow::showLogMenu(const QContextMenuEvent *event)
{
    QMenu *menu = plainTextEdit->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    addExportOptionsItem(menu);
    menu->popup(event->globalPos());
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addExportOptionsItem(menu);
    menu->popup(event->globalPos());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Nobody is left to see them, and waiting ones would rewrite the files after the window is gone.
    m_exports->close();
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu && watched == plainTextEdit->viewport()) {
        showLogMenu(static_cast<QContextMenuEvent *>(event));
        return true;
    }
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
        && carriesLocalFiles(static_cast<QDropEvent *>(event)->mimeData())) {
        // Qt's own handling would insert the files' addresses as text.
        if (type == QEvent::DragEnter)
            dragEnterEvent(static_cast<QDragEnterEvent *>(event));
        else if (type == QEvent::DragMove)
            dragMoveEvent(static_cast<QDragMoveEvent *>(event));
        else
            dropEvent(static_cast<QDropEvent *>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *evn)
{
    clearLog();
    const QList<QUrl> urls = evn->mimeData()->urls();
    if (urls.isEmpty()) {
        evn->ignore(); // text or anything else without a file: nothing to take
        return;
    }
    lineEdit->setText(folder_of_dropped_path(urls.first().toLocalFile()));
    evn->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *evn)
{
    Q_UNUSED(evn); // keeps the acceptance of the enter event
    clearLog();
}

void MainWindow::dropEvent(QDropEvent *evn)
{
    Q_UNUSED(evn); // not accepted: the dragged files are neither copied nor moved
    clearLog();
}
