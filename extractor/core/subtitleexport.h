#pragma once

#include "exportchoices.h"
#include "subtitles.h"

#include <QString>
#include <QStringList>

// What an export did, for its front end.
struct ExportResult
{
    QStringList blocks; // the SRT blocks of the cues, whatever files were chosen
    QStringList files;  // the files written, in the order written
    // Why the draft was read by its links although the positional rules were asked for (the
    // draft itself proves them wrong, or it has draft_info.json only); empty otherwise.
    QString readByLinks;
    // What the user should know of how the draft was read, one sentence each: `passedOver`, the
    // reading by links and why.
    QStringList notes;
    // The encrypted timeline files passed over for a plain one, as a sentence; empty when none.
    QString passedOver;
    // With a check chosen: one line per finding, then the sum ("检查：N 条字幕，M 处问题").
    QStringList findings;
    // The warning for an export that found no subtitle and wrote no text either, so that the
    // files it wrote are empty (the user may have chosen the wrong draft); empty otherwise.
    QString noSubtitles;
    // With looks read (a styled format chosen): the font files that the written subtitles' looks
    // name, as font_files() gives them; empty otherwise.
    QStringList fontFiles;
};

// Exports the subtitles of the draft folder `path` (or of the folder holding the file `path`)
// into `outputDir` (empty: the working folder), in four steps: the timeline file, reading it,
// the edits the choices ask for, writing the chosen files. Throws ExtractionError for every
// failure, also when nothing exists at `path`; ChoiceError for a chosen track the draft lacks.
//
// The draft is parsed once and read whole before any file is written, and the files are replaced
// together, only once all are complete. By the positional rules "文本.txt" holds every text
// material; with fewer texts than segments nothing is written. Read by links (asked for, choices
// by track, or when the draft proves the positional pairing wrong), subtitles without text are
// left out and "文本.txt" holds the cues' texts in cue order; unless reading by links was asked
// for, the day rule still holds, also after an offset.
ExportResult export_subtitles(const QString &path, const QString &outputDir, const ExportChoices &choices);

// The draft at `path` (as for export_subtitles) read by its links, every text track, for a list
// of its tracks; with `words`, speech captions hold their spoken words (CueLine::spoken), for
// time_words(). Writes nothing; throws ExtractionError.
Subtitles read_subtitles_by_links(const QString &path, bool words = false);
