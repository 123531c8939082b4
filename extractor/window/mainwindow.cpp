#include "mainwindow.h"

#include "dialog.h"
#include "droppedpath.h"
#include "logpanefeeder.h"
#include "openfolder.h"
#include "sdhqzm1.h"
#include "userprofile.h"
#include "zdhqzm1.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include <algorithm>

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

} // namespace

QString LoginNameUnavailable::message()
{
    return QStringLiteral("无法获取当前用户的登录名，找不到剪映草稿目录，程序无法启动。");
}

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(current_login_name(), parent)
{
}

MainWindow::MainWindow(const std::optional<QString> &loginName, QWidget *parent)
    : QMainWindow(parent)
    , username(requireLoginName(loginName))
    , json_root_path(drafts_root_for(username))
{
    setupUi(this);
    setFixedSize(width(), height());
    setAcceptDrops(true);
    m_log = new LogPaneFeeder(plainTextEdit, this);
}

MainWindow::~MainWindow()
{
    for (QThread *worker : {static_cast<QThread *>(zdhqzm.get()), static_cast<QThread *>(sdhqzm.get())}) {
        if (worker)
            worker->wait();
    }
    for (const std::unique_ptr<QThread> &worker : m_replacedWorkers)
        worker->wait();
}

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

template<typename Worker>
void MainWindow::startWorker(std::unique_ptr<Worker> &held, std::unique_ptr<Worker> worker)
{
    if (held) {
        // Connected before the test, so a thread that ends in between is still released.
        connect(held.get(), &QThread::finished, this, &MainWindow::releaseFinishedWorkers);
        m_replacedWorkers.push_back(std::move(held));
        releaseFinishedWorkers();
    }
    held = std::move(worker);
    // The worker emits on its own thread; these queued connections run the slots on the
    // user-interface thread, in the order of emission.
    connect(held.get(), &Worker::_signal1, this, &MainWindow::xianshi1);
    connect(held.get(), &Worker::failed, this, &MainWindow::warn);
    held->start();
}

void MainWindow::releaseFinishedWorkers()
{
    auto finished = [](const std::unique_ptr<QThread> &worker) {
        if (!worker->isFinished())
            return false;
        worker->wait(); // returns at once; makes sure the thread function has left
        return true;
    };
    m_replacedWorkers.erase(std::remove_if(m_replacedWorkers.begin(), m_replacedWorkers.end(), finished),
                            m_replacedWorkers.end());
}

void MainWindow::on_pushButton_clicked()
{
    if (!QFileInfo::exists(json_root_path)) {
        warn(draftsRootMissingMessage());
        return;
    }
    startWorker(zdhqzm, std::make_unique<zdhqzm1>(json_root_path));
}

void MainWindow::on_pushButton_2_clicked()
{
    const QString path = lineEdit->text();
    if (!QFileInfo::exists(path)) {
        warn(QStringLiteral("字幕目录地址不正确"));
        return;
    }
    startWorker(sdhqzm, std::make_unique<sdhqzm1>(path));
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
