#pragma once

#include <QByteArray>
#include <QString>

// The names users look for next to the program.
QString subtitle_file_name(); // "字幕.srt"
QString text_file_name();     // "文本.txt"
QString webvtt_file_name();   // "字幕.vtt"

// How a text file is laid out around its text. The default is what the window writes.
struct TextFileStyle
{
    bool byteOrderMark = false; // some players and TVs only take UTF-8 with one
    bool crlf = false;          // CR LF on every platform, not only on Windows
};

// Replaces the file at `path` with `utf8Text` as a whole: the text goes to a temporary file beside
// it that takes the old file's place only once complete, so a failure (disk full, folder
// read-only, a folder of that name) leaves the old file exactly as it was. Line feeds become the
// platform's line ends, or CR LF with `style.crlf`. Throws ExtractionError naming the file.
void write_text_file(const QString &path, const QByteArray &utf8Text, const TextFileStyle &style = {});
