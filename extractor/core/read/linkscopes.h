#pragma once

#include "json/jsondocument.h"
#include "subtitles.h"

#include <QHash>
#include <QString>

#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// The timeline of a draft read by links: its text tracks and those of the compound clips inside
// it, each segment at its time on the top-level timeline.

// A compound clip: an entry of `materials.drafts` that holds a whole draft of its own.
struct Clip
{
    size_t index = 0;
    std::string_view id;
    simdjson::dom::object draft;
};

// The compound clips of a draft by id. Only what makes a clip is looked at: other entries of
// `materials.drafts`, or a draft without any, are no clips and no fault.
std::unordered_map<std::string_view, Clip> clips_of(simdjson::dom::object draft);

// One draft being read: the draft itself, or the draft of a compound clip inside it.
struct DraftScope
{
    size_t index = 0; // in TimelineSegments::scopes
    simdjson::dom::object object;
    JsonPlace clipPlace; // a clip's: where its draft lies inside the outer draft
    JsonPlace place;     // where `object` lies: the top level, or inside `clipPlace`
    const DraftScope *outer = nullptr;
    std::string_view clipId;
    int depth = 0;
    QString trackPrefix; // "1." for the clips of the draft's first track

    // A clip's time t lies at `start + (t − source) / speed` on the outer draft's timeline.
    double start = 0;
    double source = 0;
    double speed = 1;
    // What the clip shows, on the top-level timeline.
    double shownFrom = 0;
    double shownTo = std::numeric_limits<double>::infinity();
    // Where the clip's canvas lies on the top-level one, in clip.transform's units: its point
    // (x, y) is at (placeX + scaleX·x, placeY + scaleY·y), and what it shows is scaled by
    // (scaleX, scaleY). Composed of the clip.transform and clip.scale of every segment that
    // shows the clip, from the outside in.
    double placeX = 0;
    double placeY = 0;
    double scaleX = 1;
    double scaleY = 1;

    std::unordered_map<std::string_view, Clip> clips;

    // `time` of this draft on the top-level timeline. Doubles hold every microsecond exactly up to
    // 285 years, far past the longest draft read.
    double topTime(double time) const;
    // How long a microsecond of this draft lasts on the top-level timeline.
    double timeScale() const;
};

// A segment of a text track, before it is paired with its material.
struct TextSegment
{
    SubtitleTiming time; // on the top-level timeline, cut to what its clip shows
    qint64 cut = 0;      // how much of its start that cut took
    std::string_view materialId;
    simdjson::dom::element object; // the segment, for its look
    const DraftScope *scope = nullptr;
    int track = 0; // in TimelineSegments::tracks
    size_t trackIndex = 0;
    size_t segment = 0;
};

struct TimelineSegments
{
    std::vector<std::unique_ptr<DraftScope>> scopes; // the draft's first, then each clip's
    std::vector<TextSegment> segments;               // in the order of the draft, not yet by time
    std::vector<TextTrack> tracks;                   // every text track, counts not yet made
    QHash<QString, int> trackByNumber;               // TextTrack::number → index in `tracks`
};

// Every text segment of `draft` and of the compound clips that any of its tracks' segments name
// (by `material_id` or `extra_material_refs`), nested up to a few levels. Throws ExtractionError
// for damage that leaves a segment's time unknown, and for a clip that contains itself.
TimelineSegments timeline_segments(const JsonDocument &draft);

// Why the draft cannot be read by position although it looks like it could, or an empty text:
// it has fewer than two tracks, its subtitles lying in compound clips.
QString compound_clip_fault(const JsonDocument &draft);
