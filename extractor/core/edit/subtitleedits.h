#pragma once

#include "subtitles.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// Changes users ask of an export's subtitles after they are read, in the order an export applies
// them: the trailing punctuation, the times, then bilingual pairs.

// `text` without one trailing "，", "。", "、", "," or "." (and the spaces after it). "？", "！", "…"
// and "?" and "!" stay, and so do "..." and a text that is nothing but the mark.
QString without_end_punctuation(const QString &text);

// A time offset in microseconds: seconds ("-1.5", "2"), milliseconds ("250ms"), or an SRT
// time with an optional sign ("+00:00:02,000", "-0:01:30.5"). Nothing for any other text.
std::optional<qint64> parse_offset(const QString &text);

// Whether `text` is written as an offset but parse_offset() refuses it for its size.
bool offset_too_large(const QString &text);

// What to do with a subtitle that an offset moves to before 0.
enum class BeforeZero {
    Refuse, // an error that names it
    Clip,   // cut to start at 0, or dropped when nothing of it is left
};

// Every line's text (and every text no cue shows) without its trailing punctuation, as
// without_end_punctuation() gives it. Each language's line of a bilingual cue is cleaned alone.
void strip_end_punctuation(Subtitles &subtitles);

// Every cue moved by `offset` microseconds. Throws ExtractionError naming the first subtitle that
// would start before 0 when `beforeZero` refuses it.
void shift_cues(Subtitles &subtitles, qint64 offset, BeforeZero beforeZero);

// The cues of tracks `firstTrack` and `secondTrack` (indexes into Subtitles::tracks) that start
// and end within one frame of each other made one cue: the first track's times, its line first and
// the partner's below. Each cue pairs at most once, with the nearest start; cues without a partner
// stay as they are. Ordered by start, as before.
void pair_bilingual(Subtitles &subtitles, int firstTrack, int secondTrack);

// The index in Subtitles::tracks of the track numbered `number`, or -1.
int track_index(const Subtitles &subtitles, const QString &number);
