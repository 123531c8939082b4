#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// How a text file is laid out around its text. The default is what the window writes.
struct TextFileStyle
{
    bool byteOrderMark = false; // some players and TVs only take UTF-8 with one
    bool crlf = false;          // CR LF on every platform, not only on Windows
};

// One file to write: where, and its text with single line feeds.
struct TextFile
{
    QString path;
    QByteArray utf8Text;
};

// Replaces the files at their paths, in order, all or none. Each text goes to a temporary file
// beside its target first; the targets are replaced only once every text is complete, so a
// failure while writing (disk full, folder read-only, a folder of that name) leaves every file as
// it was. Should replacing one fail after others were replaced (a player holds "字幕.srt" open
// without letting it be replaced), those get their old contents back: the files on disk never
// come from two different exports. Line feeds become the platform's line ends, or CR LF with
// `style.crlf`. Throws ExtractionError naming the file and, when a replacement failed, saying
// whether the files before it got their old contents back.
void write_text_files(const std::vector<TextFile> &files, const TextFileStyle &style = {});

// The same for one file.
void write_text_file(const QString &path, const QByteArray &utf8Text, const TextFileStyle &style = {});
