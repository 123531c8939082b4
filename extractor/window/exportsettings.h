#pragma once

#include "exportchoices.h"

#include <QString>
#include <QStringList>

// The export's choices as they were saved, ready for the window.
struct LoadedChoices
{
    ChoiceTexts texts; // as the user gave them, for the dialog to show again
    ExportChoices choices; // what they give through check_choices(), for the exports
    // One line for the log per value that was left out, saying which key, which value and where.
    QStringList ignored;
};

// The export's choices kept between runs of the window, in group [export] of an ini file, in
// words a user can read and edit: `formats` (names, comma-separated: srt,txt,ass), `reading`
// (position or links), `tracks` (comma-separated), `bilingual` (2,3), `offset` (as typed),
// `check_profile` (zh, en, shorts or empty), and `split_tracks`, `offset_clip`,
// `strip_end_punctuation`, `merge_duplicates`, `check`, `bom`, `crlf` (true or false).
class ExportSettings
{
public:
    // The settings in the ini file at `iniPath`, which need not exist yet.
    explicit ExportSettings(const QString &iniPath);

    // Where the program keeps its settings: "vellora.ini" beside the program when its folder can
    // be written, as where the portable zip was unpacked, so that nothing is left elsewhere; else
    // the user's own settings file, "Vellora/vellora.ini" in the user's configuration folder.
    static QString programSettingsFile();

    const QString &file() const { return m_file; }

    // The saved choices. A missing file or key gives the window's own; a value that is damaged,
    // unknown, or refused by check_choices() is left out alone, and `ignored` says so. Never throws.
    LoadedChoices load() const;
    // Writes every key. Returns the user's message when the file could not be written, else an
    // empty text; the file is then as it was.
    QString save(const ChoiceTexts &texts) const;

private:
    QString m_file;
};
