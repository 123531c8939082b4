#include "tracksummary.h"

#include "subtitleexport.h"

namespace {

// Enough of a subtitle to recognise the track by, whole characters only (an emoji is two
// UTF-16 units).
QString opening(const QString &text)
{
    constexpr int kShownCharacters = 30;
    int end = 0;
    for (int shown = 0; shown < kShownCharacters && end < text.size(); ++shown) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

} // namespace

std::vector<TrackSummary> track_summaries(const QString &draftPath)
{
    const Subtitles subtitles = read_subtitles_by_links(draftPath);
    std::vector<TrackSummary> summaries;
    summaries.reserve(subtitles.tracks.size());
    for (const TextTrack &track : subtitles.tracks)
        summaries.push_back({track.number, track.kind(), track.count(), std::nullopt, QString()});
    // Cues are in timeline order, so a track's first cue is its earliest.
    for (const Cue &cue : subtitles.cues) {
        TrackSummary &summary = summaries[size_t(cue.lines.front().track)];
        if (!summary.firstStart) {
            summary.firstStart = cue.time.start;
            summary.firstText = opening(cue.lines.front().text);
        }
    }
    return summaries;
}
