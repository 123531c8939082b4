#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// hq_srt: exports the subtitles of the draft folder `json_path` (forward or backward slashes,
// used as given) into "文本.txt" and "字幕.srt" in `output_dir`, by default the working folder.
//
// Returns the subtitle entries, one SRT block each ("1\n00:00:00,000 --> 00:00:02,500\n你好\n\n"),
// or no list at all when nothing exists at `json_path`. Every other failure throws
// ExtractionError; both files are then exactly as they were before the call, since they are
// replaced together and only once both are complete.
std::optional<QStringList> hq_srt(const QString &json_path, const QString &output_dir = QString());
