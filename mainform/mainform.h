#pragma once

class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QWidget;

// The main window's widgets, geometry, fonts, style sheets and texts, built on a QMainWindow that
// carries them. Written by hand rather than by uic: the build order, the icon loaded as a pixmap
// and the label's font are fixed to the letter, which uic would phrase differently.
class Ui_MainWindow
{
public:
    // Members are named after their widgets' object names, in the order they are created.
    QWidget *centralWidget = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr; // log pane
    QLabel *label = nullptr;                 // caption of the path field
    QLineEdit *lineEdit = nullptr;           // draft folder path
    QSplitter *splitter = nullptr;           // row of the four buttons
    QPushButton *pushButton_4 = nullptr;     // "打赏": donation dialog
    QPushButton *pushButton = nullptr;       // "自动获取": automatic extraction
    QPushButton *pushButton_3 = nullptr;     // "字幕目录": open the drafts folder
    QPushButton *pushButton_2 = nullptr;     // "手动获取": manual extraction

    // Builds the widget tree on `MainWindow` and ends by binding its on_<object>_<signal> slots.
    void setupUi(QMainWindow *MainWindow);
    // Sets the window title and the five visible texts anew.
    void retranslateUi(QMainWindow *MainWindow);
};
