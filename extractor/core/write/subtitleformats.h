#pragma once

#include "subtitles.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <vector>

// A writer: the whole file of the subtitles, UTF-8 with single line feeds.
using SubtitleWriter = QByteArray (*)(const Subtitles &subtitles);

// One kind of output file. Adding a format is one row of subtitle_formats() and its writer.
struct SubtitleFormat
{
    QLatin1String name;      // the format's short name, as choices give it
    const char *fileName;    // UTF-8, as users look for it next to the program: "字幕.srt"
    const char *description; // UTF-8, for lists of the formats
    bool windowFile;         // written by default: the window's own two files
    bool showsLooks;         // shows the draft's fonts, colours and places, so needs them read
    bool timesWords;         // writes the lines' words (CueLine::words), so needs them timed
    SubtitleWriter write;
    // The file with every word lit as it is spoken, from the lines' timed words; null for formats
    // that have no such form.
    SubtitleWriter writeKaraoke = nullptr;

    QString file() const { return QString::fromUtf8(fileName); }
    // The file of one text track's set, "字幕.2.srt", for exports split by track.
    QString fileOfTrack(const QString &trackNumber) const;
};

// Every format, in the order their files are written.
const std::vector<SubtitleFormat> &subtitle_formats();

// The format of that name (any case), or null.
const SubtitleFormat *subtitle_format_named(const QString &name);

// The names of the formats written by default.
QStringList window_format_names();
