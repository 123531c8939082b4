#pragma once

#include "outputfile.h"

#include <QString>
#include <QStringList>

// What an export reads and writes. The defaults are the window's export.
struct ExportChoices
{
    bool compat = false; // read drafts as current editors write them (compatdraft.h)

    // The files written, in this order when several are: "文本.txt", "字幕.srt", "字幕.vtt".
    bool text = true;
    bool srt = true;
    bool webvtt = false;

    TextFileStyle style;
};

// Whether anything (a folder, or a file) exists at `draftFolder`; an empty path names nothing.
bool draft_folder_exists(const QString &draftFolder);

// Exports the subtitles of the draft folder `draftFolder` into `outputDir` (empty: the working
// folder). Returns the SRT blocks of the entries, whatever files were chosen. Throws
// ExtractionError for every failure, also when nothing exists at `draftFolder`.
//
// The whole draft is read before any file is written, and each file is replaced only once
// complete. By the window's rules, "文本.txt" holds every text material and is written first;
// when there are fewer texts than segments, the export then stops with the subtitle files
// untouched. In compat mode "文本.txt" holds the entries' texts in entry order.
QStringList export_subtitles(const QString &draftFolder, const QString &outputDir, const ExportChoices &choices);
