#pragma once

#include "subtitles.h"

#include <QString>
#include <QStringList>

#include <vector>

class JsonDocument;
class JsonText;

// How a draft is read by its links.
struct LinkReading
{
    bool dayLimit = false; // refuse subtitles of 24 hours or more, the window's rule
    QStringList tracks;    // the numbers of the tracks to read, as TextTrack::number; empty: all
    QStringList needed;    // numbers the draft must have although all tracks are read (a bilingual pair)
    bool looks = false;    // read how each subtitle looks, for formats that show it
    bool words = false;    // read the spoken words of speech captions (CueLine::spoken), to time words
};

// Drafts as current editors write them, read with graceful fallbacks where the window's rules
// are strict.
//
// The subtitles of every track whose `type` is "text", each segment paired with the text material
// whose `id` equals its `material_id` (or with the text materials that the text template of that
// id names, joined by line breaks), ordered by start time (ties by track order, then by order
// within the track). A segment of any track that names a compound clip (an entry of
// `materials.drafts` holding a `draft`) brings the subtitles of the clip's draft, read by the same
// rules, at their times on the outer timeline and cut to the clip's span. A material's content is
// markup (the text of the first `font` element), JSON with a `text` member, or else plain text
// taken as it is; subtitles whose text is empty or only white space are left out. Each cue has
// one line, which knows its track; asked for `words`, the line also holds the spoken words that
// its text materials keep, in their order (CueLine::spoken). Canvas and frame rate are left for the caller.
//
// Throws ExtractionError naming the file and member, a segment without its material by its
// number among the subtitles; ChoiceError for a track number the draft lacks.
Subtitles read_by_links(const JsonDocument &draft, const LinkReading &reading);
Subtitles read_by_links(const JsonText &draft, const LinkReading &reading = LinkReading());
