#pragma once

#include <QString>

struct ExportResult;

// --collect-fonts: copies the font files that `result`'s looks name, where they exist on this
// computer, into "字体" beside its 字幕.ass, and tells on standard error, one line each, how many
// were copied and where, the ffmpeg line that burns the subtitles in with them, and the files that
// were not found or not copied. Never fails: a missing font is no error of the export.
// `draftName` leads the lines when several drafts are exported; it may be empty.
void collect_fonts(const QString &draftName, const ExportResult &result);
