#include "mainform.h"

#include "iconres.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>

namespace {

// The form shows the icon bundle's icon, so linking the form brings the bundle in and has it
// registered when the program loads, before any window is built.
const bool iconBundleLoaded = (iconres::ensure_loaded(), true);

} // namespace

void Ui_MainWindow::setupUi(QMainWindow *MainWindow)
{
    Q_UNUSED(iconBundleLoaded);

    MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(470, 352);
    QIcon icon;
    // A null pixmap (bundle not registered, no ICO plug-in) adds nothing: the default icon shows.
    icon.addPixmap(QPixmap(QStringLiteral(":/ico/1.ico")), QIcon::Normal, QIcon::Off);
    MainWindow->setWindowIcon(icon);

    centralWidget = new QWidget(MainWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));

    plainTextEdit = new QPlainTextEdit(centralWidget);
    plainTextEdit->setGeometry(QRect(20, 160, 431, 181));
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));

    label = new QLabel(centralWidget);
    label->setGeometry(QRect(20, 28, 81, 31));
    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    // Qt refuses -1 and keeps its default; the style sheet below gives the size in pixels.
    font.setPointSize(-1);
    font.setBold(false);
    font.setItalic(false);
    font.setWeight(50);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("font: 18px \"Arial\";"));
    label->setObjectName(QStringLiteral("label"));

    lineEdit = new QLineEdit(centralWidget);
    lineEdit->setGeometry(QRect(110, 30, 341, 31));
    lineEdit->setObjectName(QStringLiteral("lineEdit"));

    splitter = new QSplitter(centralWidget);
    splitter->setGeometry(QRect(21, 79, 431, 61));
    splitter->setOrientation(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("splitter"));

    // Each button created in the splitter becomes its next section, so creation order is the
    // left-to-right order.
    const auto addButton = [this](const QString &styleSheet, const QString &objectName) {
        auto *button = new QPushButton(splitter);
        button->setStyleSheet(styleSheet);
        button->setObjectName(objectName);
        return button;
    };
    pushButton_4 = addButton(QStringLiteral("font: 22px \"Arial\";\ncolor: rgb(255, 85, 0);"),
                             QStringLiteral("pushButton_4"));
    pushButton = addButton(QStringLiteral("font: 22px \"Arial\";\ncolor: rgb(0, 170, 0);"),
                           QStringLiteral("pushButton"));
    pushButton_3 = addButton(QStringLiteral("font: 22px \"Arial\";\n"), QStringLiteral("pushButton_3"));
    pushButton_2 = addButton(QStringLiteral("font: 22px \"Arial\";\ncolor: rgb(170, 0, 255);"),
                             QStringLiteral("pushButton_2"));

    MainWindow->setCentralWidget(centralWidget);

    retranslateUi(MainWindow);

    QMetaObject::connectSlotsByName(MainWindow);
}

void Ui_MainWindow::retranslateUi(QMainWindow *MainWindow)
{
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Vellora1.4-(Kelvo)"));
    label->setText(QCoreApplication::translate("MainWindow", "字幕目录："));
    pushButton_4->setText(QCoreApplication::translate("MainWindow", "打赏"));
    pushButton->setText(QCoreApplication::translate("MainWindow", "自动获取"));
    pushButton_3->setText(QCoreApplication::translate("MainWindow", "字幕目录"));
    pushButton_2->setText(QCoreApplication::translate("MainWindow", "手动获取"));
}
