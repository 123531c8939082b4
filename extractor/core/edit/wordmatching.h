#pragma once

#include "subtitles.h"

#include <optional>
#include <vector>

// The times that the draft's spoken words give the words of a line, before they are fitted to
// its cue. Matching is by order and spelling, ignoring case, white space and punctuation: a run
// of the line's words is matched to a run of spoken words when both spell the same, so that one
// spoken word may stand for several shown words ("我们" for "我" and "们") and the other way
// round; the runs matched are those that together spell the most characters. A shown word inside
// a spoken one takes its share of that word's time, by its place among the letters.
//
// Returns, for each of `words` (spans of `text`), its time as the draft gives it (in the draft's frame, not yet on
// the timeline), or none where no spoken word matches. Returns an empty list when the line cannot
// be matched: fewer than half its characters matched, or a line and a list too large to compare
// (their words multiplied, past 2,000,000 or past `budget`, which the comparison takes from).
std::vector<std::optional<SubtitleTiming>> spoken_times(const QString &text, const std::vector<CueWord> &words,
                                                        const std::vector<SpokenWord> &spoken, qint64 &budget);

// `value` × `numerator` / `denominator` (both positive), exact where it fits in 64 bits.
qint64 scale_time(qint64 value, qint64 numerator, qint64 denominator);
