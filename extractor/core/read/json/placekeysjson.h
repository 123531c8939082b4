#pragma once

#include "textlookjson.h"

#include <vector>

// The places a text passes as its segment's position keyframes say: `common_keyframes` entries
// whose `property_type` is "KFTypePositionX" or "KFTypePositionY", each a `keyframe_list` of
// `time_offset` (microseconds from the segment's start) and `values[0]` (clip.transform's
// units). The editor moves a text straight from one keyframe to the next, X and Y each on its own;
// before the first and after the last it stays. A coordinate without keyframes is `x` or `y`
// (the segment's clip.transform). The places are composed with `frame` into the top-level
// canvas, and their times into microseconds from the start of the subtitle. Empty when the
// segment has no position keyframes; damaged ones are passed over, and a segment keeps at most
// a thousand of each.
std::vector<PlaceKey> place_keys(simdjson::dom::element segment, double x, double y, const LookFrame &frame);
