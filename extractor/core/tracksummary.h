#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// One text track of a draft as a user picks it from a list: by its number, what it holds and how
// it begins.
struct TrackSummary
{
    QString number;  // as a track choice takes it: "2", "1.8"
    QString kind;    // "字幕识别" (speech captions), "文本" (other texts) or "混合" (both)
    int count = 0;   // its subtitles
    std::optional<qint64> firstStart; // its earliest subtitle's start, in microseconds
    QString firstText;                 // that subtitle's text, cut to 30 characters
};

// The text tracks of the draft at `draftPath` (a draft folder or a file inside one), in the
// order of the draft, read by links. Writes nothing; throws ExtractionError.
std::vector<TrackSummary> track_summaries(const QString &draftPath);
