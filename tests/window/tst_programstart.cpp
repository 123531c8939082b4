/*
 * Checks that, once a Chinese Qt translation is installed for the whole run, Qt's own dialog
 * buttons and context menus appear in Chinese while the program's own labels keep their texts.
 * Each window test builds a fresh MainWindow with the login name "u" and a scratch settings file.
 * Modal dialogs are answered through answerModals, which records each dialog's title, text and
 * button texts.
 */
#include "mainwindow.h"
#include "modalanswers.h"
#include "programstart.h"
#include "testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

class ProgramStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void qtTextsAreChinese();
    void contextMenusAreChinese_data();
    void contextMenusAreChinese();
    void ownTextsStayAsTheyAre();
    void noLoginNameIsWarnedAboutAndEndsTheProgram();
};

void ProgramStartTest::initTestCase()
{
    // The resources are registered before the translation is installed; if installing fails, the
    // whole run stops here instead of comparing against English texts.
    Q_INIT_RESOURCE(tipres);
    QVERIFY(install_qt_chinese(*QCoreApplication::instance()));
}

void ProgramStartTest::qtTextsAreChinese()
{
    MainWindow window(QStringLiteral("u"), nullptr, testsupport::scratchSettingsFile());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Each click is expected to raise one modal, and it is answered before the next click runs, so
    // the two dialogs are seen one after another.
    const QList<ModalSeen> warning = answerModals([&] { QTest::mouseClick(window.pushButton_2, Qt::LeftButton); }, 1);
    const QList<ModalSeen> donation = answerModals([&] { QTest::mouseClick(window.pushButton_4, Qt::LeftButton); }, 1);

    QCOMPARE(warning.size(), 1);
    // These button texts come from Qt's translation, not from the program, so they show that the
    // installed translation took effect.
    QCOMPARE(warning[0].buttonTexts, QStringList{QStringLiteral("确定")});
    QCOMPARE(donation.size(), 1);
    QCOMPARE(donation[0].buttonTexts, QStringList{QStringLiteral("关闭")});
}

void ProgramStartTest::contextMenusAreChinese_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("path field") << "lineEdit";
    QTest::newRow("log pane") << "plainTextEdit";
}

void ProgramStartTest::contextMenusAreChinese()
{
    QFETCH(QString, field);
    MainWindow window(QStringLiteral("u"), nullptr, testsupport::scratchSettingsFile());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *widget = window.findChild<QWidget *>(field);
    // A plain text edit takes its context menu events on its viewport, so the right click is sent
    // there.
    if (auto *pane = qobject_cast<QPlainTextEdit *>(widget))
        widget = pane->viewport();

    const QPoint at = widget->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &rightClick);
    // Polls until a menu becomes the active popup widget.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    // The menu is closed before the checks, so a failed row does not leave a popup behind for the
    // next row.
    menu->close();

    QVERIFY(!texts.isEmpty());
    // startsWith allows the translated word to be followed by a mnemonic or a shortcut; on
    // failure, every menu text is printed, joined by '|'.
    for (const QString &expected : {QStringLiteral("复制"), QStringLiteral("粘贴"), QStringLiteral("全选")}) {
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(), [&](const QString &t) { return t.startsWith(expected); }),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }
}

void ProgramStartTest::ownTextsStayAsTheyAre()
{
    const MainWindow window(QStringLiteral("u"), nullptr, testsupport::scratchSettingsFile());
    QCOMPARE(window.windowTitle(), QStringLiteral("Vellora1.4-(Kelvo)"));
    QCOMPARE(window.label->text(), QStringLiteral("字幕目录："));
    QCOMPARE(QStringList({window.pushButton_4->text(), window.pushButton->text(), window.pushButton_3->text(),
                          window.pushButton_2->text()}),
             QStringList({QStringLiteral("打赏"), QStringLiteral("自动获取"), QStringLiteral("字幕目录"),
                          QStringLiteral("手动获取")}));
}

void ProgramStartTest::noLoginNameIsWarnedAboutAndEndsTheProgram()
{
    int status = 0;
    // With no login name the program shows one warning and returns 1. The status is captured by
    // reference.
    const QList<ModalSeen> seen = answerModals([&status] { status = run_main_window(std::nullopt); }, 1);

    QCOMPARE(status, 1);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("警告"));
    QCOMPARE(seen[0].text, LoginNameUnavailable::message());
    QCOMPARE(seen[0].buttonTexts, QStringList{QStringLiteral("确定")});
}

QTEST_MAIN(ProgramStartTest)
#include "tst_programstart.moc"
