#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

// What a modal window showed before a test closed it.
struct ModalSeen
{
    QString className;
    QString title;
    QString text; // a message box's text
    QMessageBox::StandardButtons buttons;
    QStringList buttonTexts; // the text of every visible button
    bool topLevel = false;
    bool parentless = false;
    QSize minimumSize;
    QSize maximumSize;
    bool closedByEscape = false;
};

// Runs `action`, closing with Escape every modal window that opens (a message box's only button,
// a dialog's reject), until at least `expected` have been seen, and returns what each showed.
// Modal windows run their own event loop, so they are found and closed from a timer.
inline QList<ModalSeen> answerModals(const std::function<void()> &action, int expected = 0)
{
    QList<ModalSeen> seen;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        ModalSeen shown;
        shown.className = QString::fromLatin1(modal->metaObject()->className());
        shown.title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown.text = box->text();
            shown.buttons = box->standardButtons();
        }
        for (const QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                shown.buttonTexts << button->text();
        }
        shown.topLevel = modal->isWindow();
        shown.parentless = modal->parentWidget() == nullptr;
        shown.minimumSize = modal->minimumSize();
        shown.maximumSize = modal->maximumSize();
        QTest::keyClick(modal, Qt::Key_Escape);
        shown.closedByEscape = !modal->isVisible();
        seen << shown;
    });
    watcher.start();
    action();
    // Generous: under the sanitizers on a loaded machine an export can take many seconds.
    const bool settled = QTest::qWaitFor(
        [&] { return seen.size() >= expected && QApplication::activeModalWidget() == nullptr; }, 60'000);
    Q_UNUSED(settled); // the caller compares what was seen

    return seen;
}
