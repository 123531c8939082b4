#pragma once

#include "subtitleentry.h"
#include "textlook.h"

#include <QString>
#include <QStringList>

#include <vector>

class JsonDocument;
class JsonText;

// A text track as the editor shows it. Tracks of the draft are numbered by their place in
// `tracks`, from 1; a track inside a compound clip is numbered under the clip's track, "1.8"
// (and "1.8.2" one clip deeper). Clips on one track share the numbers of their inner tracks.
struct TextTrack
{
    QString number;
    // Its subtitles by the `type` of their text material: "subtitle" (speech recognition and
    // imported captions), or any other (texts and titles placed by hand).
    int speechCaptions = 0;
    int otherTexts = 0;
};

// How a draft is read by its links.
struct LinkReading
{
    bool dayLimit = false; // refuse subtitles of 24 hours or more, the window's rule
    QStringList tracks;    // the numbers of the tracks to read, as TextTrack::number; empty: all
    bool looks = false;    // read how each subtitle looks, for styled formats
};

// A draft read by its links.
struct LinkedDraft
{
    std::vector<SubtitleEntry> entries; // ordered by start; each knows its track
    std::vector<TextTrack> tracks;      // every text track, in the order of the draft
    std::vector<TextLook> looks;        // with LinkReading::looks: one per entry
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
// taken as it is; subtitles whose text is empty or only white space are left out.
//
// Throws ExtractionError naming the file and member, a segment without its material by its
// number among the subtitles; ChoiceError for a track number the draft lacks.
LinkedDraft linked_draft_of(const JsonDocument &draft, const LinkReading &reading);
LinkedDraft read_linked_draft(const JsonText &draft, const LinkReading &reading = LinkReading());

// The message for a track number that `tracks`, the text tracks of `draft`, do not have: it names
// those they have.
QString unknown_track_message(const JsonDocument &draft, const std::vector<TextTrack> &tracks, const QString &number);

// Why the draft cannot be read by position although it looks like it could, or an empty text:
// it has fewer than two tracks, its subtitles lying in compound clips.
QString compound_clip_fault(const JsonDocument &draft);
