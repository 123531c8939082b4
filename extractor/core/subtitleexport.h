#pragma once

#include "compatdraft.h"
#include "exportchoices.h"

#include <QString>
#include <QStringList>

// What an export wrote, for its front end.
struct ExportResult
{
    QStringList blocks; // the SRT blocks of the entries, whatever files were chosen
    // Why the draft was read by its links although the positional rules were asked for (the
    // draft itself proves them wrong, or it has draft_info.json only); empty otherwise.
    QString readByLinks;
    // The warning for an export that found no subtitle and wrote no text either, so that the
    // files it wrote are empty (the user may have chosen the wrong draft); empty otherwise.
    QString noSubtitles;
};

// Whether anything (a folder, or a file) exists at `draftFolder`; an empty path names nothing.
bool draft_folder_exists(const QString &draftFolder);

// Exports the subtitles of the draft folder `path` (or of the folder holding the file `path`)
// into `outputDir` (empty: the working folder). The timeline file is the one timeline_file_of()
// finds. Throws ExtractionError for every failure, also when nothing exists at `path`;
// ChoiceError for a chosen track the draft lacks.
//
// The draft is parsed once and read whole before any file is written, and each file is replaced
// only once complete. By the positional rules "文本.txt" holds every text material; with fewer
// texts than segments nothing is written. Read by links (compat mode, choices by track, or when
// the draft proves the positional pairing wrong), subtitles without text are left out and
// "文本.txt" holds the entries' texts in entry order; outside compat mode the day rule still holds,
// also after an offset.
ExportResult export_subtitles(const QString &path, const QString &outputDir, const ExportChoices &choices);

// The draft at `path` (as for export_subtitles) read by its links, every text track, for a
// list of its tracks. Writes nothing; throws ExtractionError.
LinkedDraft read_draft_by_links(const QString &path);
