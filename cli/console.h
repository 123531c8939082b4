#pragma once

#include <QByteArray>
#include <QString>

// Standard streams carry UTF-8 bytes on every platform when they go to a file or a pipe, with
// the line ends of the platform's files: each line feed written becomes CR LF on Windows. A Windows
// console is written as Unicode text and its code page is left as the user had it.
void prepare_console();

// Returns false when the bytes could not all be written (a closed pipe, a full disk).
bool write_stdout(const QByteArray &utf8);
void write_stderr_line(const QString &line);

// Whether standard error is shown to a person, who then wants to see progress.
bool stderr_is_terminal();

// `text` as one field of a tab-separated line: tabs and line ends inside it would shift the
// columns of every script reading the output, so they become spaces.
QString tab_field(QString text);
