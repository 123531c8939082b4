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

QString kindOf(const TextTrack &track)
{
    if (track.speechCaptions > 0 && track.otherTexts > 0)
        return QStringLiteral("混合");
    return track.speechCaptions > 0 ? QStringLiteral("字幕识别") : QStringLiteral("文本");
}

} // namespace

std::vector<TrackSummary> track_summaries(const QString &draftPath)
{
    const LinkedDraft draft = read_draft_by_links(draftPath);
    std::vector<TrackSummary> summaries;
    summaries.reserve(draft.tracks.size());
    for (const TextTrack &track : draft.tracks)
        summaries.push_back({track.number, kindOf(track), track.speechCaptions + track.otherTexts, std::nullopt, QString()});
    // Entries are in timeline order, so a track's first entry is its earliest.
    for (const SubtitleEntry &entry : draft.entries) {
        TrackSummary &summary = summaries[size_t(entry.track)];
        if (!summary.firstStart) {
            summary.firstStart = entry.time.start;
            summary.firstText = opening(entry.text);
        }
    }
    return summaries;
}
