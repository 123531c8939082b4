/*
 * Builds the generated Ui_MainWindow form on bare windows and checks its widget tree, geometry,
 * texts, style sheets, by-name slot connections, window icon and glyph coverage. Each test calls
 * setupUi on its own fresh FormHost, whose four on_..._clicked slots record their names in calls,
 * so a click test can count how often each binding fires. The icon tests depend on the iconres
 * bundle being registered; the one that unregisters it registers it again before checking
 * anything.
 */
#include "iconres.h"
#include "mainform.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGlyphRun>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextLayout>
#include <QToolBar>

// A bare window carrying the form, with the four slots the form binds by name.
class FormHost : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT

public:
    // Slot names in the order they ran; oneClickOneCall expects exactly one entry per click.
    QStringList calls;

public slots:
    // Each name must match on_<objectName>_clicked for the by-name binding, so renaming a button
    // in the form breaks its binding without a compile error.
    void on_pushButton_clicked() { calls << QStringLiteral("pushButton"); }
    void on_pushButton_2_clicked() { calls << QStringLiteral("pushButton_2"); }
    void on_pushButton_3_clicked() { calls << QStringLiteral("pushButton_3"); }
    void on_pushButton_4_clicked() { calls << QStringLiteral("pushButton_4"); }
};

class MainFormTest : public QObject
{
    Q_OBJECT

private slots:
    void widgetTreeInCreationOrder();
    void geometry();
    void textsFontsAndStyles();
    void retranslateRestoresTexts();
    void oneClickOneCall_data();
    void oneClickOneCall();
    void iconFromTheBundle();
    void defaultIconWithoutTheBundle();
    void chineseTextsHaveGlyphs();
};

void MainFormTest::widgetTreeInCreationOrder()
{
    FormHost host;
    host.setupUi(&host);

    QCOMPARE(host.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(host.size(), QSize(470, 352));
    // Both bases name it: the form's member and the window's accessor must agree.
    QCOMPARE(host.QMainWindow::centralWidget(), host.Ui_MainWindow::centralWidget);
    QVERIFY(host.menuWidget() == nullptr);
    QVERIFY(host.findChildren<QStatusBar *>().isEmpty());
    QVERIFY(host.findChildren<QToolBar *>().isEmpty());

    // children() keeps creation order; non-widget children are skipped, so the list shows the
    // order in which setupUi creates the four widgets.
    QStringList children;
    for (QObject *child : host.Ui_MainWindow::centralWidget->children()) {
        if (child->isWidgetType())
            children << child->objectName();
    }
    QCOMPARE(children, QStringList({QStringLiteral("plainTextEdit"), QStringLiteral("label"),
                                    QStringLiteral("lineEdit"), QStringLiteral("splitter")}));

    QCOMPARE(host.splitter->count(), 4);
    QCOMPARE(host.splitter->orientation(), Qt::Horizontal);
    // The splitter's order differs from the numbering of the names: pushButton_4 is first and
    // pushButton_2 last.
    const QList<QPushButton *> sections{host.pushButton_4, host.pushButton, host.pushButton_3, host.pushButton_2};
    for (int i = 0; i < sections.size(); ++i)
        QCOMPARE(host.splitter->widget(i), sections[i]);
}

void MainFormTest::geometry()
{
    FormHost host;
    host.setupUi(&host);
    QCOMPARE(host.plainTextEdit->geometry(), QRect(20, 160, 431, 181));
    QCOMPARE(host.label->geometry(), QRect(20, 28, 81, 31));
    QCOMPARE(host.lineEdit->geometry(), QRect(110, 30, 341, 31));
    // The splitter starts one pixel right of the other widgets (21 against 20), and all of these
    // rectangles must match exactly.
    QCOMPARE(host.splitter->geometry(), QRect(21, 79, 431, 61));
}

void MainFormTest::textsFontsAndStyles()
{
    FormHost host;
    host.setupUi(&host);

    QCOMPARE(host.windowTitle(), QStringLiteral("Vellora1.4-(Kelvo)"));
    QCOMPARE(host.label->text(), QStringLiteral("字幕目录\uFF1A"));
    QCOMPARE(host.pushButton_4->text(), QStringLiteral("打赏"));
    QCOMPARE(host.pushButton->text(), QStringLiteral("自动获取"));
    QCOMPARE(host.pushButton_3->text(), QStringLiteral("字幕目录"));
    QCOMPARE(host.pushButton_2->text(), QStringLiteral("手动获取"));
    QVERIFY(host.lineEdit->text().isEmpty());
    QVERIFY(host.plainTextEdit->toPlainText().isEmpty());
    QVERIFY(!host.plainTextEdit->isReadOnly());

    QCOMPARE(host.label->styleSheet(), QStringLiteral("font: 18px \"Arial\";"));
    QCOMPARE(host.pushButton_4->styleSheet(), QStringLiteral("font: 22px \"Arial\";\ncolor: rgb(255, 85, 0);"));
    QCOMPARE(host.pushButton->styleSheet(), QStringLiteral("font: 22px \"Arial\";\ncolor: rgb(0, 170, 0);"));
    // pushButton_3 keeps the trailing newline and sets no colour, unlike the other three buttons.
    QCOMPARE(host.pushButton_3->styleSheet(), QStringLiteral("font: 22px \"Arial\";\n"));
    QCOMPARE(host.pushButton_2->styleSheet(), QStringLiteral("font: 22px \"Arial\";\ncolor: rgb(170, 0, 255);"));
    // These widgets carry no style sheet, so the per-widget sheets above are the only styling in
    // the form.
    for (QWidget *plain : {static_cast<QWidget *>(host.Ui_MainWindow::centralWidget), static_cast<QWidget *>(host.plainTextEdit),
                           static_cast<QWidget *>(host.lineEdit), static_cast<QWidget *>(host.splitter)}) {
        QVERIFY2(plain->styleSheet().isEmpty(), qPrintable(plain->objectName()));
    }

    // The style sheet, not the font set beside it, sizes the label's text.
    host.label->ensurePolished();
    // Polishing applies the style sheets to font(); read before polishing, font() would not
    // reflect them.
    host.pushButton->ensurePolished();
    const QFont font = host.label->font();
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    QCOMPARE(font.pixelSize(), 18);
    QVERIFY(!font.bold());
    QVERIFY(!font.italic());
    QCOMPARE(font.weight(), int(QFont::Normal));
    QCOMPARE(host.pushButton->font().pixelSize(), 22);
}

void MainFormTest::retranslateRestoresTexts()
{
    FormHost host;
    host.setupUi(&host);
    // Every text is overwritten first, so each one compared below proves retranslateUi sets it
    // again.
    host.setWindowTitle(QStringLiteral("x"));
    for (QAbstractButton *button : {host.pushButton, host.pushButton_2, host.pushButton_3, host.pushButton_4})
        button->setText(QStringLiteral("x"));
    host.label->setText(QStringLiteral("x"));

    host.retranslateUi(&host);

    QCOMPARE(host.windowTitle(), QStringLiteral("Vellora1.4-(Kelvo)"));
    QCOMPARE(host.label->text(), QStringLiteral("字幕目录："));
    QCOMPARE(QStringList({host.pushButton_4->text(), host.pushButton->text(), host.pushButton_3->text(),
                          host.pushButton_2->text()}),
             QStringList({QStringLiteral("打赏"), QStringLiteral("自动获取"), QStringLiteral("字幕目录"),
                          QStringLiteral("手动获取")}));
}

void MainFormTest::oneClickOneCall_data()
{
    QTest::addColumn<QString>("button");
    // One row per button; each row builds its own host, so calls starts empty.
    for (const char *name : {"pushButton", "pushButton_2", "pushButton_3", "pushButton_4"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void MainFormTest::oneClickOneCall()
{
    QFETCH(QString, button);
    FormHost host;
    host.setupUi(&host);
    host.show();
    // The click goes to a shown, exposed window, as a user's would.
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QTest::mouseClick(host.findChild<QPushButton *>(button), Qt::LeftButton);

    // A button bound twice, by name and by an explicit connect, would record its name twice and
    // fail here.
    QCOMPARE(host.calls, QStringList{button});
}

void MainFormTest::iconFromTheBundle()
{
    FormHost host;
    host.setupUi(&host);
    QVERIFY(!host.windowIcon().isNull());
    // The bundle's icon holds a 128x128 image, which the fallback icon lacks.
    QVERIFY(host.windowIcon().availableSizes().contains(QSize(128, 128)));
}

void MainFormTest::defaultIconWithoutTheBundle()
{
    // With the bundle gone while setupUi runs, the icon lookup finds nothing; the bundle is
    // registered again straight after, so later tests and the rest of this one see it loaded.
    iconres::qCleanupResources();
    FormHost host;
    host.setupUi(&host);
    iconres::qInitResources();

    QVERIFY(!host.windowIcon().availableSizes().contains(QSize(128, 128)));
    // The rest of the form is still built without the icon.
    QCOMPARE(host.pushButton->text(), QStringLiteral("自动获取"));
}

// On a machine without a font for Chinese the texts were empty boxes: the font that Qt falls back
// to lacks the glyphs, and the box is the glyph numbered 0.
void MainFormTest::chineseTextsHaveGlyphs()
{
    // A plain QMainWindow is enough here: no slot has to be bound.
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    for (const QWidget *widget : std::initializer_list<const QWidget *>{form.label, form.pushButton, form.pushButton_2,
                                                                        form.pushButton_3, form.pushButton_4}) {
        // The "text" property serves both QLabel and QPushButton.
        const QString text = widget->property("text").toString();
        // One line laid out with the widget's font yields the glyphs the fonts actually supply for
        // that text.
        QTextLayout layout(text, widget->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(text + QStringLiteral(" in ") + run.rawFont().familyName()));
        }
    }
}

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
