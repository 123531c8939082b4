/*
 * Drives the export options dialog as a user would, through the main window's context menus, and
 * checks what it shows, refuses, saves and passes on to later exports. Each case gets a fresh
 * scratch folder and a window whose settings file lives inside it. throughMenu opens the dialog
 * with a right-click and a menu choice, then runs a script from a polling timer, because the
 * dialog blocks in its own event loop; that timer also records and dismisses any message boxes.
 * The helpers find named child widgets, stopping the run if one is missing, and act on them by
 * keys or by clicks on the box. One case builds the dialog directly to walk its tab order.
 */
#include "exportoptionsdialog.h"
#include "exportsettings.h"
#include "mainwindow.h"
#include "scratchfolder.h"
#include "testsupport.h"
#include "trackpicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

using namespace testsupport;

namespace {

using DialogScript = std::function<void(ExportOptionsDialog &)>;
using MenuChoice = std::function<void(QMenu &)>;

// Splits on every single space, so a trailing space yields an empty last entry: "a b " gives "a",
// "b" and "", which matches a focused widget with no object name.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
}

// Types `text` key by key; unlike QTest::keyClicks, also letters beyond Latin-1, as an input
// method delivers them.
void type(QWidget *field, const QString &text)
{
    // Focus comes first, then each character goes as its own click with no key code, carrying only
    // its text.
    field->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The menu's last item, clicked.
void clickLastItem(QMenu &menu)
{
    // The options item must be the last action; the click lands at the centre of that action's
    // rectangle.
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(menu.actions().last()).center());
}

template<typename T>
T *field(QWidget &dialog, const char *name)
{
    // A missing name stops the whole run with qFatal instead of failing one case, so renaming a
    // widget in the dialog breaks every case that uses it.
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("the dialog has no %s", name);
    return widget;
}

QPushButton *okButton(QWidget &dialog)
{
    // Takes the first button box in the dialog and assumes it has an OK button.
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// A click where a check box or radio button takes it: on its box, not in the empty end of a
// stretched row.
void tick(QAbstractButton *button)
{
    // The point is 6 pixels from the left and halfway down, so a 20-pixel-high box is clicked at
    // (6, 10).
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Waits until the draft's tracks are listed, or why they are not.
bool tracksShown(QWidget &dialog)
{
    // Uses the first TrackPicker in the dialog and polls until it stops reading; it gives false
    // after 20 seconds.
    return QTest::qWaitFor([&] { return !dialog.findChild<TrackPicker *>()->isReading(); }, 20'000);
}

// The track rows of the list by keyboard: the row of `number` made current, then Space.
void tickTrack(QWidget &dialog, const QString &number)
{
    auto *list = field<QTreeWidget>(dialog, "tracks");
    list->setFocus();
    // Matches column 0 exactly, and exactly one row must match, so duplicate numbers also stop the
    // run.
    const QList<QTreeWidgetItem *> found = list->findItems(number, Qt::MatchExactly);
    if (found.size() != 1)
        qFatal("no track %s in the list", qPrintable(number));
    list->setCurrentItem(found.first());
    // Space toggles the current row's check, so calling this twice for one number unticks it
    // again.
    QTest::keyClick(list->viewport(), Qt::Key_Space);
}

// Picks the entry of `number` in a pair's picker with the arrow keys, as a user does.
void pickByKeys(QComboBox *picker, const QString &number)
{
    picker->setFocus();
    // Home goes to the first entry, then at most count() Down presses follow until the entry's
    // data equals `number`; if none matches, the picker is left on whatever entry the presses
    // reached and nothing fails.
    QTest::keyClick(picker, Qt::Key_Home);
    for (int i = 0; i < picker->count() && picker->currentData().toString() != number; ++i)
        QTest::keyClick(picker, Qt::Key_Down);
}

// A draft with two text tracks, 2 and 3, whose cues share their times: a bilingual pair.
QByteArray twoTrackDraft()
{
    // The video track comes first, so the text tracks are numbered 2 and 3. The second cue starts
    // at 2000000, which the export below prints as 00:00:02 before its offset. The Chinese full
    // stop and the English "." are there for stripEndPunctuation to remove.
    return draftOf({kVideoTrack, trackJson("text", {segmentJson("A1", "0"), segmentJson("A2", "2000000")}),
                    trackJson("text", {segmentJson("B1", "0"), segmentJson("B2", "2000000")})},
                   {materialJson("A1", fontMarkup("甲一。")), materialJson("A2", fontMarkup("甲二")),
                    materialJson("B1", fontMarkup("One.")), materialJson("B2", fontMarkup("Two"))});
}

} // namespace

// Needed before QTest::addColumn<DialogScript> and QFETCH can store the std::function in a data
// row.
Q_DECLARE_METATYPE(DialogScript)

class ExportOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menusEndWithTheOptions_data();
    void menusEndWithTheOptions();
    void choicesAreSavedAndUsedByTheNextExports();
    void refusalKeepsTheDialogOpen_data();
    void refusalKeepsTheDialogOpen();
    void tracksComeFromThePathField_data();
    void tracksComeFromThePathField();
    void keyboardReachesEveryField();
    void choicesThatCannotBeSavedAreWarnedAbout();

private:
    // The file lives in the scratch folder, so each case starts with no saved choices.
    QString settingsFile() const { return m_folder->path(QStringLiteral("vellora.ini")); }
    // Also called in the middle of a case to stand for a restart that reads what the earlier
    // window saved.
    void makeWindow();
    // Right-clicks `widget`, lets `choose` pick the item from its context menu, runs `script` in
    // the dialog that opens, then closes it if the script left it open. Returns the message boxes
    // that followed, as "title: text"; nothing when no dialog opened.
    std::optional<QStringList> throughMenu(QWidget *widget, const MenuChoice &choose, const DialogScript &script);
    QStringList throughLogMenu(const DialogScript &script)
    {
        // "no-dialog" turns a dialog that never opened into a list that differs from the empty
        // list the cases expect.
        return throughMenu(m_window->plainTextEdit->viewport(), clickLastItem, script).value_or(words("no-dialog"));
    }

    // Declared before m_window, so at destruction the window goes first and the folder it writes
    // into goes last.
    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void ExportOptionsTest::init()
{
    m_folder = std::make_unique<ScratchFolder>();
    makeWindow();
}

void ExportOptionsTest::cleanup()
{
    // The window is destroyed before its settings folder is removed.
    m_window.reset();
    m_folder.reset();
}

void ExportOptionsTest::makeWindow()
{
    m_window.reset();
    // The third argument points the window at this case's settings file.
    m_window = std::make_unique<MainWindow>(QStringLiteral("u"), nullptr, settingsFile());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

std::optional<QStringList> ExportOptionsTest::throughMenu(QWidget *widget, const MenuChoice &choose,
                                                          const DialogScript &script)
{
    QStringList boxes;
    bool ran = false;
    QTimer watcher;
    // Polls every 20 ms.
    watcher.setInterval(20);
    // The dialog runs its own event loop: the script runs from a timer inside it.
    connect(&watcher, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
            // Escape dismisses each box after it is recorded, so the window's flow can carry on.
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (auto *dialog = qobject_cast<ExportOptionsDialog *>(modal); dialog && !ran) {
            // Set before the script runs: the script's own waits spin the event loop, the timer
            // fires inside them, and without the flag the script would start a second time within
            // itself.
            ran = true;
            script(*dialog);
            // Rejecting ends the dialog's event loop when the script neither accepted nor
            // cancelled it.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    watcher.start();

    const QPoint at = widget->rect().center();
    // A synthetic mouse-reason event sent straight to the widget, so no real pointer or window
    // focus is needed.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &rightClick);
    QMenu *menu = nullptr;
    // qWaitFor's default wait applies; without a popup there is no menu to choose from.
    if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }))
        return std::nullopt;
    choose(*menu);
    // Waits up to 60 seconds for the script to have run and for every modal, including message
    // boxes the timer dismisses, to be gone.
    const bool closed = QTest::qWaitFor([&] { return ran && QApplication::activeModalWidget() == nullptr; }, 60'000);
    if (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->close(); // the choice failed
    if (!closed)
        return std::nullopt;
    QTest::qWait(50); // a message box following the dialog
    return boxes;
}

void ExportOptionsTest::menusEndWithTheOptions_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("standardItems"); // the log pane keeps Qt's own menu before ours
    QTest::newRow("log pane") << "plainTextEdit" << true;
    QTest::newRow("a button, without a menu of its own") << "pushButton_4" << false;
    QTest::newRow("the window") << "MainWindow" << false;
}

void ExportOptionsTest::menusEndWithTheOptions()
{
    QFETCH(QString, target);
    QFETCH(bool, standardItems);
    QCOMPARE(m_window->plainTextEdit->placeholderText(),
             QStringLiteral("把草稿文件夹拖到这里；右键 → 导出选项…：格式、轨道、双语"));
    // findChild searches only below the window, so the window itself is picked by its object name.
    QWidget *widget = target == m_window->objectName() ? m_window.get() : m_window->findChild<QWidget *>(target);
    if (auto *pane = qobject_cast<QPlainTextEdit *>(widget))
        widget = pane->viewport();

    QStringList items;
    QString title;
    const std::optional<QStringList> boxes = throughMenu(
        widget,
        [&](QMenu &menu) {
            for (const QAction *action : menu.actions())
                items << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // Chosen by keyboard: from no item, Up goes to the last one.
            QTest::keyClick(&menu, Qt::Key_Up);
            QTest::keyClick(&menu, Qt::Key_Return);
        },
        [&](ExportOptionsDialog &dialog) { title = dialog.windowTitle(); });

    // On failure the message lists the menu's items joined with "|".
    QVERIFY2(boxes.has_value(), qPrintable(items.join(QLatin1Char('|'))));
    QCOMPARE(boxes->size(), 0);
    QCOMPARE(title, QStringLiteral("导出选项"));
    QCOMPARE(items.last(), QStringLiteral("导出选项…"));
    if (standardItems) {
        QVERIFY(items.size() > 4);
        // For the log pane the items end with "-" and the options item, after at least three of
        // Qt's own.
        QCOMPARE(items.at(items.size() - 2), QStringLiteral("-"));
    } else {
        QCOMPARE(items.size(), 1);
    }
    // The menu must have closed once its item was chosen.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

void ExportOptionsTest::choicesAreSavedAndUsedByTheNextExports()
{
    const QString draft = m_folder->draft(QStringLiteral("双语"), twoTrackDraft());
    // Typed key by key so the Chinese folder name reaches the field as an input method delivers
    // it.
    type(m_window->lineEdit, draft);
    ChoiceTexts expected;
    // The defaults tick txt and srt (unticking both is refused below), so ticking txt and vtt
    // leaves srt and vtt.
    expected.formats = QStringList {QStringLiteral("srt"), QStringLiteral("vtt")};
    expected.byLinks = true;
    expected.tracks = QStringList {QStringLiteral("2"), QStringLiteral("3")};
    expected.bilingual = QStringList{QStringLiteral("2,3")};
    expected.offset = QStringLiteral("250ms");
    expected.offsetClip = true;
    expected.stripEndPunctuation = true;
    expected.bom = true;
    expected.crlf = true;

    const QStringList boxes = throughLogMenu([&](ExportOptionsDialog &dialog) {
        QVERIFY(tracksShown(dialog));
        tick(field<QCheckBox>(dialog, "format_txt"));
        tick(field<QCheckBox>(dialog, "format_vtt"));
        tick(field<QRadioButton>(dialog, "byLinks"));
        tickTrack(dialog, QStringLiteral("2"));
        tickTrack(dialog, QStringLiteral("3"));
        pickByKeys(field<QComboBox>(dialog, "firstOfPair"), QStringLiteral("2"));
        pickByKeys(field<QComboBox>(dialog, "secondOfPair"), QStringLiteral("3"));
        QTest::keyClicks(field<QLineEdit>(dialog, "offset"), QStringLiteral("250ms"));
        for (const char *name : {"offsetClip", "stripEndPunctuation", "bom", "crlf"})
            tick(field<QCheckBox>(dialog, name));
        // Compared as lines, so a mismatch names the differing choice.
        QCOMPARE(choiceLines(dialog.texts()), choiceLines(expected));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    });
    // A failed QVERIFY inside the script returns only from the lambda, so the case has to stop
    // here.
    QVERIFY(!QTest::currentTestFailed());
    // No box: the save succeeded without a warning.
    QCOMPARE(boxes, QStringList());

    // A fresh window shows them again, and its exports use them.
    makeWindow();
    QVERIFY(m_window->plainTextEdit->toPlainText().isEmpty()); // nothing was left out
    throughLogMenu([&](ExportOptionsDialog &dialog) {
        QVERIFY(tracksShown(dialog)); // the path field is empty: the saved tracks stay chosen
        QCOMPARE(choiceLines(dialog.texts()), choiceLines(expected));
    });
    QVERIFY(!QTest::currentTestFailed());
    // A plain setText is enough here; the path's letters are not being tested.
    m_window->lineEdit->setText(draft);
    QTest::mouseClick(m_window->pushButton_2, Qt::LeftButton);

    // check_choices turns the texts into the values whose description heads the log.
    const ExportChoices choices = check_choices(expected).choices;
    QTRY_VERIFY_WITH_TIMEOUT(m_window->plainTextEdit->toPlainText().endsWith(QStringLiteral("Two\n\n")), 20'000);
    // The two tracks are merged into one cue each, with the 250 ms offset: 0 becomes 00:00:00,250
    // and 2000000 becomes 00:00:02,250. The end punctuation is stripped and the log uses plain
    // "\n".
    QCOMPARE(m_window->plainTextEdit->toPlainText(),
             describe_choices(choices)
                 + QStringLiteral("\n1\n00:00:00,250 --> 00:00:01,250\n甲一\nOne\n\n\n"
                                  "2\n00:00:02,250 --> 00:00:03,250\n甲二\nTwo\n\n"));
    // The file itself starts with the UTF-8 byte order mark and ends lines with CRLF.
    QCOMPARE(readFile(QStringLiteral("字幕.srt")),
             QByteArray("\xEF\xBB\xBF"
                        "1\r\n00:00:00,250 --> 00:00:01,250\r\n甲一\r\nOne\r\n\r\n"
                        "2\r\n00:00:02,250 --> 00:00:03,250\r\n甲二\r\nTwo\r\n\r\n"));
    QVERIFY(readFile(QStringLiteral("字幕.vtt")).startsWith("\xEF\xBB\xBFWEBVTT\r\n"));
    // txt was unticked, so no text file is written.
    QVERIFY(!QFile::exists(QStringLiteral("文本.txt")));
}

void ExportOptionsTest::refusalKeepsTheDialogOpen_data()
{
    QTest::addColumn<DialogScript>("act");
    QTest::addColumn<QString>("field"); // where the keyboard goes
    QTest::addColumn<QString>("message");

    // Takes the expected message from check_choices on default texts with one change, so the case
    // follows the library's wording; value() throws if the change is not refused.
    const auto refusal = [](const std::function<void(ChoiceTexts &)> &change) {
        ChoiceTexts texts;
        change(texts);
        return check_choices(texts).problem.value().message;
    };
    QTest::newRow("offset that is no time") << DialogScript([](ExportOptionsDialog &dialog) {
        type(field<QLineEdit>(dialog, "offset"), QStringLiteral("两秒"));
    }) << "offset" << refusal([](ChoiceTexts &t) { t.offset = QStringLiteral("两秒"); });
    QTest::newRow("pair of one track twice") << DialogScript([](ExportOptionsDialog &dialog) {
        // Picking 3 twice leaves a pair of one track with itself, so focus goes to the first
        // picker.
        pickByKeys(field<QComboBox>(dialog, "firstOfPair"), QStringLiteral("3"));
        pickByKeys(field<QComboBox>(dialog, "secondOfPair"), QStringLiteral("3"));
    }) << "firstOfPair" << refusal([](ChoiceTexts &t) { t.bilingual = QStringList{QStringLiteral("3,3")}; });
    QTest::newRow("pair outside the chosen tracks") << DialogScript([](ExportOptionsDialog &dialog) {
        // Only track 2 is ticked, so the pair 2,3 reaches outside the chosen tracks.
        tickTrack(dialog, QStringLiteral("2"));
        pickByKeys(field<QComboBox>(dialog, "firstOfPair"), QStringLiteral("2"));
        pickByKeys(field<QComboBox>(dialog, "secondOfPair"), QStringLiteral("3"));
    }) << "firstOfPair" << refusal([](ChoiceTexts &t) {
        t.tracks = QStringList {QStringLiteral("2")};
        t.bilingual = QStringList{QStringLiteral("2,3")};
    });
    QTest::newRow("clip without an offset")
        << DialogScript([](ExportOptionsDialog &dialog) { tick(field<QCheckBox>(dialog, "offsetClip")); })
        << "offsetClip" << refusal([](ChoiceTexts &t) { t.offsetClip = true; });
    // For the library no format means the window's two files; in the dialog it is a mistake.
    QTest::newRow("no file at all") << DialogScript([](ExportOptionsDialog &dialog) {
        // Unticking both defaults leaves no format at all.
        tick(field<QCheckBox>(dialog, "format_txt"));
        tick(field<QCheckBox>(dialog, "format_srt"));
    }) << "format_txt" << QStringLiteral("请至少勾选一种要写出的文件");
}

void ExportOptionsTest::refusalKeepsTheDialogOpen()
{
    QFETCH(DialogScript, act);
    QFETCH(QString, field);
    QFETCH(QString, message);
    // The draft only has to be listed so the pickers have tracks to offer.
    m_window->lineEdit->setText(m_folder->draft(QStringLiteral("双语"), twoTrackDraft()));

    const QStringList boxes = throughLogMenu([&](ExportOptionsDialog &dialog) {
        QVERIFY(tracksShown(dialog));
        act(dialog);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        // OK must not close the dialog while a problem stands.
        QVERIFY(dialog.isVisible());
        QCOMPARE(::field<QLabel>(dialog, "problem")->text(), message);
        QVERIFY(::field<QLabel>(dialog, "problem")->isVisible());
        // The dialog's own focus: the offscreen platform need not make its window the active one.
        QVERIFY(dialog.focusWidget());
        // After a refusal, focus moves to the field the data row names.
        QCOMPARE(dialog.focusWidget()->objectName(), field);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(boxes, QStringList());
    // Neither a refused OK nor Cancel writes the settings file.
    QVERIFY(!QFile::exists(settingsFile()));
}

void ExportOptionsTest::tracksComeFromThePathField_data()
{
    QTest::addColumn<QString>("path"); // inside the temporary folder; empty: nothing typed
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("note"); // a part of the line above the list
    QTest::newRow("no path") << QString() << QStringList() << QStringLiteral("路径框");
    QTest::newRow("folder without a draft")
        << QStringLiteral("草稿/空") << QStringList() << QStringLiteral("无法打开草稿文件");
    QTest::newRow("damaged draft") << QStringLiteral("草稿/坏") << QStringList() << QStringLiteral("不是有效的 JSON");
    QTest::newRow("a draft of two text tracks")
        << QStringLiteral("草稿/双语") << QStringList {QStringLiteral("2"), QStringLiteral("3")}
        << QStringLiteral("一条也不勾选时导出全部轨道");
}

void ExportOptionsTest::tracksComeFromThePathField()
{
    QFETCH(QString, path);
    QFETCH(QStringList, listed);
    QFETCH(QString, note);
    QDir().mkpath(m_folder->path(QStringLiteral("草稿/空")));
    // Cut-off JSON for the damaged-draft row.
    m_folder->draft(QStringLiteral("坏"), "{\"tracks\":[");
    m_folder->draft(QStringLiteral("双语"), twoTrackDraft());
    ChoiceTexts saved;
    saved.tracks = QStringList {QStringLiteral("3"), QStringLiteral("7")};
    // Saved before the window is made, so the window loads tracks 3 and 7; an empty string means
    // the save succeeded.
    QCOMPARE(ExportSettings(settingsFile()).save(saved), QString());
    makeWindow();
    // Quotes around the path must not stop the draft from being read; the empty row leaves the
    // field blank.
    if (!path.isEmpty()) // as Explorer's "复制为路径" copies it
        m_window->lineEdit->setText(QStringLiteral("\"") + m_folder->path(path) + QStringLiteral("\""));

    throughLogMenu([&](ExportOptionsDialog &dialog) {
        QVERIFY(tracksShown(dialog));
        auto *list = field<QTreeWidget>(dialog, "tracks");
        QStringList numbers;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            numbers << list->topLevelItem(row)->text(0);
        QCOMPARE(numbers, listed);
        QCOMPARE(list->isVisible(), !listed.isEmpty());
        const QString shown = field<QLabel>(dialog, "trackNote")->text();
        QVERIFY2(shown.contains(note), qPrintable(shown));
        if (listed.isEmpty()) {
            // With no list shown, the saved tracks come back unchanged.
            QCOMPARE(dialog.texts().tracks, saved.tracks); // kept while no list shows
        } else {
            // The draft lists 2 and 3, so the saved 7 is dropped with a note while 3 stays ticked
            // and 2 unticked.
            QCOMPARE(dialog.texts().tracks, QStringList {QStringLiteral("3")});
            QVERIFY2(shown.contains(QStringLiteral("7 不在这个草稿中")), qPrintable(shown));
            QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
            QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
        }
        // The other choices stay usable whatever became of the draft.
        QTest::keyClicks(field<QLineEdit>(dialog, "offset"), QStringLiteral("1"));
        tick(field<QCheckBox>(dialog, "bom"));
        QCOMPARE(dialog.texts().offset, QStringLiteral("1"));
        QVERIFY(dialog.texts().bom);
    });
    QVERIFY(!QTest::currentTestFailed());
}

void ExportOptionsTest::keyboardReachesEveryField()
{
    // Built directly with default texts and the draft's path, and shown without a modal loop, so
    // no timer is needed.
    ExportOptionsDialog dialog(ChoiceTexts(), m_folder->draft(QStringLiteral("双语"), twoTrackDraft()), m_window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(tracksShown(dialog));

    QStringList reached {QApplication::focusWidget()->objectName()};
    // At most 30 stops, so a tab chain that never reaches a push button ends instead of looping.
    while (reached.size() < 30 && qobject_cast<QPushButton *>(QApplication::focusWidget()) == nullptr) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    // The radio buttons are one stop, the arrow keys move between them.
    QCOMPARE(reached,
             words("format_txt format_srt format_vtt format_ass format_json format_lrc byPosition tracks firstOfPair "
                   "secondOfPair splitTracks offset offsetClip stripEndPunctuation mergeDuplicates check bom crlf "));
    // The first push button in the chain is the OK button.
    QCOMPARE(qobject_cast<QPushButton *>(QApplication::focusWidget())->text(), QStringLiteral("确定"));

    // Every choice by keys alone: Space ticks, the arrows pick, Return accepts.
    field<QRadioButton>(dialog, "byPosition")->setFocus();
    // Down on the checked radio button moves to byLinks and checks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(field<QRadioButton>(dialog, "byLinks")->isChecked());
    field<QCheckBox>(dialog, "format_ass")->setFocus();
    // Space adds ass to the default txt and srt.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    tickTrack(dialog, QStringLiteral("3"));
    // Return in the track list reaches the dialog, which accepts as OK does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // choices() gives the checked values, not the texts.
    QCOMPARE(dialog.choices().formats, words("txt srt ass"));
    QCOMPARE(dialog.choices().tracks, QStringList {QStringLiteral("3")});
    QVERIFY(dialog.choices().reading == Reading::Links);
}

// A folder where the settings file should be: the choices hold for this window, and the user
// is told they will not come back.
void ExportOptionsTest::choicesThatCannotBeSavedAreWarnedAbout()
{
    // A folder at the settings file's path makes the save fail.
    QVERIFY(QDir().mkpath(settingsFile()));
    // No wait for tracks: the path field is empty.
    const QStringList boxes = throughLogMenu([](ExportOptionsDialog &dialog) {
        tick(field<QCheckBox>(dialog, "format_vtt"));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QCOMPARE(boxes.size(), 1);
    // Exactly one warning box, naming the file in native separators.
    QVERIFY2(boxes[0].startsWith(QStringLiteral("警告: "))
                 && boxes[0].contains(QDir::toNativeSeparators(settingsFile())),
             qPrintable(boxes[0]));

    m_window->lineEdit->setText(m_folder->draft(QStringLiteral("一条"), numberedDraft(1, "一")));
    QTest::mouseClick(m_window->pushButton_2, Qt::LeftButton);
    // The refused save does not undo the choice: this window's next export writes vtt.
    QTRY_VERIFY(QFile::exists(QStringLiteral("字幕.vtt")));
}

QTEST_MAIN(ExportOptionsTest)
#include "tst_exportoptions.moc"
