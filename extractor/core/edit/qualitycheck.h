#pragma once

#include "subtitles.h"

#include <QString>
#include <QStringList>

// What professional subtitlers hold subtitles to, by the language and the screen they are for.
struct CheckProfile
{
    QString name;            // "zh", "en", "shorts"
    int charactersPerLine;   // at most, per line of a cue
    double charactersPerSecond; // at most, over the cue's duration; 0: not checked
    int lines;               // at most, per cue; 0: not checked
};

// The profiles by name, in the order the usage text lists them: "zh" (Netflix's Simplified Chinese
// guide: 16 characters a line, 9 a second), "en" (Netflix's English guide: 42 a line, 17 a second),
// "shorts" (vertical video: 24 a line, 2 lines). Null for another name.
const CheckProfile *check_profile_named(const QString &name);

// The profile for subtitles that do not name one: "zh" when most of their characters are CJK,
// else "en".
const CheckProfile &check_profile_for(const Subtitles &subtitles);

// One finding a line: "第 3 条字幕（轨道 2，00:00:04,500）：每秒 12.5 个字，超过 9", the cue by its
// number as written, its track when read by links, its start. Every profile also checks: a
// duration of at least 5/6 s and at most 7 s, a gap of at least two frames to the next cue on the
// same track, no overlap on one track, no exact duplicate (the same text and times on two tracks,
// which players drop). The last line sums up: "检查：N 条字幕，M 处问题".
QStringList check_subtitles(const Subtitles &subtitles, const CheckProfile &profile);

// `subtitles` with one cue of each exact duplicate kept, the first.
void merge_duplicates(Subtitles &subtitles);
