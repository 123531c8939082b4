#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// hq_srt: exports the subtitles of the draft folder `json_path` (forward or backward slashes,
// used as given) into "文本.txt" and "字幕.srt" in `output_dir`, by default the working folder.
//
// Returns the subtitle entries, one SRT block each ("1\n00:00:00,000 --> 00:00:02,500\n你好\n\n"),
// or no list at all when nothing exists at `json_path`. Every other failure throws
// ExtractionError; an output file is then either complete or exactly as it was before the call:
// "文本.txt" is finished before "字幕.srt" is started.
std::optional<QStringList> hq_srt(const QString &json_path, const QString &output_dir = QString());
