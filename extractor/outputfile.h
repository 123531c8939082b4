#pragma once

#include <QByteArray>
#include <QString>

// The names users look for next to the program.
QString subtitle_file_name(); // "字幕.srt"
QString text_file_name();     // "文本.txt"

// Replaces the file at `path` with `utf8Text` as a whole: the text goes to a temporary file beside
// it that takes the old file's place only once complete, so a failure (disk full, folder
// read-only, a folder of that name) leaves the old file exactly as it was. Line feeds become the
// platform's line ends. Throws ExtractionError naming the file.
void write_text_file(const QString &path, const QByteArray &utf8Text);
