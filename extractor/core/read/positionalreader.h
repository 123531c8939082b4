#pragma once

#include "extractionerror.h"
#include "subtitles.h"

#include <QString>

class JsonDocument;
class JsonText;

// A draft read by the window's rules: the k-th segment of the second track (`tracks[1].segments`)
// shows the k-th text material (`materials.texts`). Cues have one line and no track; text
// materials past the last segment become Subtitles::extraTexts. Times of 24 hours or more are
// refused. Canvas and frame rate are left for the caller.
//
// Throws ExtractionError naming the file and member; FewerTextsThanSegments when some segment
// has no text material at its place.
Subtitles read_by_position(const JsonDocument &draft);
Subtitles read_by_position(const JsonText &draft);

// The draft has fewer text materials than subtitle segments, so pairing them by position leaves
// a subtitle without its text.
class FewerTextsThanSegments : public ExtractionError
{
public:
    using ExtractionError::ExtractionError;
};

// Why the draft itself proves pairing by position wrong, or an empty text when nothing does: the
// second track is of another type than "text", or the k-th segment of that track names, by
// `material_id`, another material than the k-th text material. Any other fault is left for the
// positional reader to report.
QString positional_pairing_fault(const JsonDocument &draft);
