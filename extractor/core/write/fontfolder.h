#pragma once

#include "subtitles.h"

#include <QString>
#include <QStringList>

// The font files a styled export's looks name, gathered beside its files, so that a player or
// ffmpeg (`subtitles=字幕.ass:fontsdir=字体`) draws the texts in the draft's fonts on a computer
// that has not installed them.

// The font files that the looks of `subtitles`' lines name (LetterLook::fontFile, the line's and
// its stretches'), each once, in the order first named, as the draft spells them. The editor's
// own system fonts (".../SystemFont/...") are left out: 字幕.ass names no family of theirs.
QStringList font_files(const Subtitles &subtitles);

// What collect_font_files() did.
struct CollectedFonts
{
    QString folder; // where the copies are
    QStringList copied; // the files now in `folder` (already there, alike, counts as copied)
    QStringList missing; // the files that are not on this computer, or are no font files
    QStringList failed; // the files that could not be copied (no room, no right), or whose name
                        // an earlier one of the same name took
};

// Copies each of `files` that exists on this computer as a font file (".ttf", ".otf", ".ttc" or
// ".otc", at most 256 MB) into `folder`, made when missing, under its own name; a file already
// there with the same size is kept. Never throws: what could not be copied is listed.
CollectedFonts collect_font_files(const QStringList &files, const QString &folder);
