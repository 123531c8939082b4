#pragma once

#include "exportchoices.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TrackPicker;

// "导出选项": every choice of the export, as vellora-cli offers them, in fields. Accepting checks
// them as the library does; a refusal is shown in the dialog with the library's words, the
// keyboard goes to the field it concerns, and the dialog stays open.
class ExportOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // The fields show `texts`; the tracks are listed from the draft at `draftPath` (empty: none
    // named) as soon as it has been read.
    ExportOptionsDialog(const ChoiceTexts &texts, const QString &draftPath, QWidget *parent = nullptr);

    // The fields as the user left them, the offset as typed.
    ChoiceTexts texts() const;
    // What texts() gives through check_choices(); set once the dialog was accepted.
    const ExportChoices &choices() const { return m_choices; }

public slots:
    // Closes the dialog only when the choices pass the library's check.
    void accept() override;

private:
    void refuse(QWidget *field, const QString &message);
    QWidget *fieldOf(ChoiceField field) const;

    std::vector<QCheckBox *> m_formats; // one per row of subtitle_formats(), in its order
    QRadioButton *m_byPosition;
    QRadioButton *m_byLinks;
    TrackPicker *m_tracks;
    QCheckBox *m_splitTracks;
    QLineEdit *m_offset;
    QCheckBox *m_offsetClip;
    QCheckBox *m_stripEndPunctuation;
    QCheckBox *m_mergeDuplicates;
    QCheckBox *m_check;
    QString m_checkProfile; // "zh", "en", "shorts" from the settings file; empty: the text's own
    QCheckBox *m_bom;
    QCheckBox *m_crlf;
    QLabel *m_problem;
    ExportChoices m_choices;
};
