#pragma once

#include "compatdraft.h"
#include "subtitleentry.h"
#include "textlook.h"

#include <QByteArray>
#include <QLatin1String>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// The SRT blocks of `entries`, numbered from 1: "1\n00:00:00,000 --> 00:00:02,500\n你好\n\n".
// Times are cut to milliseconds; hours take two digits, more when a time reaches 100 hours.
// Times are never negative (the readers refuse those).
QStringList srt_blocks(const std::vector<SubtitleEntry> &entries);

// A whole WebVTT file: the "WEBVTT" header, then one numbered cue per entry with full-stop
// milliseconds (00:00:02.500). The text is escaped as WebVTT requires (& < >), and empty lines
// inside it are dropped, since an empty line would end the cue early.
QByteArray webvtt_file(const std::vector<SubtitleEntry> &entries);

// Each text followed by a line feed, as "文本.txt" holds them.
QByteArray text_lines(const std::vector<QString> &texts);

// What one set of output files is made from.
struct FormatInput
{
    const std::vector<SubtitleEntry> &entries;
    const QStringList &srtBlocks;      // srt_blocks(entries), made once for standard output too
    const std::vector<QString> &texts; // the lines of "文本.txt"
    // For styled formats: the text tracks that SubtitleEntry::track indexes, the looks that
    // SubtitleEntry::look indexes, and the canvas in pixels.
    const std::vector<TextTrack> &tracks;
    const std::vector<TextLook> &looks;
    QSize canvas;
};

// One kind of output file. Adding a format is one row of subtitle_formats() and its writer.
struct SubtitleFormat
{
    QLatin1String name;      // the value of vellora-cli's --format
    const char *fileName;    // UTF-8, as users look for it next to the program: "字幕.srt"
    const char *description; // UTF-8, for the usage text
    bool windowFile;         // written by the window, and by vellora-cli without --format
    bool styled;             // shows the draft's looks, so the draft is read by its links
    QByteArray (*write)(const FormatInput &input);

    QString file() const { return QString::fromUtf8(fileName); }
    // The file of one text track's set, "字幕.2.srt", for exports split by track.
    QString fileOfTrack(const QString &trackNumber) const;
};

// A whole Advanced SubStation Alpha (v4.00+) file: one style per track and look, each subtitle
// at its place on the canvas, a bilingual cue as two events on two layers.
QByteArray ass_file(const FormatInput &input);

// The editor's text size unit in pixels of `canvas`.
double editor_size_in_pixels(double size, QSize canvas);

// Every format, in the order their files are written.
const std::vector<SubtitleFormat> &subtitle_formats();

// The format of that --format name (any case), or null.
const SubtitleFormat *subtitle_format_named(const QString &name);

// The names of the formats the window writes: the default choice.
QStringList window_format_names();
