#pragma once

#include "linkscopes.h"

#include <QString>

#include <string_view>
#include <vector>

// The text materials behind the segments of a timeline read by links: each segment's own, or the
// ones its text template names, and the subtitle text of every material's content.

// The content of one text material, however many segments show it.
struct ContentSlot
{
    std::string_view content;
    simdjson::dom::element material; // for its look
    bool speechCaption = false;      // its `type` is "subtitle": speech recognition or imported captions
};

struct SegmentContents
{
    std::vector<ContentSlot> slots;
    std::vector<QString> texts;     // by slot: the subtitle text of its content
    std::vector<size_t> slotRefs;   // the slots of each segment, one segment after the other
    std::vector<size_t> firstRef;   // where each segment's slots start in `slotRefs`; one more at the end

    // The slots of segment `segment`, as indexes into `slots`.
    const size_t *begin(size_t segment) const { return slotRefs.data() + firstRef[segment]; }
    const size_t *end(size_t segment) const { return slotRefs.data() + firstRef[segment + 1]; }
};

// The contents of `segments` (of `timeline`'s scopes), the k-th segment being subtitle k + 1 in
// messages. Materials are looked up only in the drafts whose segments need them. Throws
// ExtractionError for a segment without its material, an id that names two materials, a content
// that is no string or is refused, JSON content without a text.
SegmentContents segment_contents(const JsonDocument &draft, const TimelineSegments &timeline,
                                 const std::vector<TextSegment> &segments);
