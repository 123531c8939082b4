#include "linkreader.h"

#include "cuetext.h"
#include "extractionerror.h"
#include "json/draftjson.h"
#include "json/spokenwordsjson.h"
#include "json/textlookjson.h"
#include "linkmaterials.h"
#include "linkscopes.h"
#include "parallelparts.h"
#include "subtitletime.h"

#include <algorithm>
#include <optional>

namespace {

// The message for a track number that `tracks`, the text tracks of `draft`, do not have: it names
// those they have.
QString unknownTrackMessage(const JsonDocument &draft, const std::vector<TextTrack> &tracks, const QString &number)
{
    if (tracks.empty())
        return draft.aboutFile(QStringLiteral("中没有文字轨道，没有编号为 %1 的轨道可选").arg(number));
    QStringList numbers;
    for (const TextTrack &track : tracks)
        numbers.append(track.number);
    return draft.aboutFile(QStringLiteral("中没有编号为 %1 的文字轨道；文字轨道的编号有：%2")
                               .arg(number, numbers.join(QStringLiteral("、"))));
}

// The segments of the chosen tracks; ChoiceError for a number the draft lacks.
void keepChosenTracks(const JsonDocument &draft, TimelineSegments &timeline, const LinkReading &reading)
{
    const auto indexOf = [&](const QString &number) {
        const auto track = timeline.trackByNumber.constFind(number);
        if (track == timeline.trackByNumber.constEnd())
            throw ChoiceError(unknownTrackMessage(draft, timeline.tracks, number));
        return size_t(*track);
    };
    std::vector<bool> chosen(timeline.tracks.size(), false);
    for (const QString &number : reading.tracks)
        chosen[indexOf(number)] = true;
    for (const QString &number : reading.needed)
        indexOf(number);
    if (reading.tracks.isEmpty())
        return;
    std::vector<TextSegment> &segments = timeline.segments;
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [&](const TextSegment &segment) { return !chosen[size_t(segment.track)]; }),
                   segments.end());
}

// The spoken words of the text materials, read once however many segments show them. Many
// segments may show one material: past a bound on all the words copied, lines get none, so that
// a small draft cannot fill the memory with copies.
struct SpokenWords
{
    explicit SpokenWords(size_t slots)
        : bySlot(slots)
    {
    }

    std::vector<std::optional<std::vector<SpokenWord>>> bySlot;
    size_t left = 1'000'000;
};

void addSpokenWords(simdjson::dom::element material, size_t slot, SpokenWords &spoken, std::vector<SpokenWord> &line)
{
    std::optional<std::vector<SpokenWord>> &words = spoken.bySlot[slot];
    if (!words) {
        words.emplace();
        append_spoken_words(material, *words);
    }
    if (words->size() > spoken.left)
        return;
    spoken.left -= words->size();
    line.insert(line.end(), words->begin(), words->end());
}

// A look a cue's line needs, read once every cue is made.
struct LookToRead
{
    size_t segment; // in TimelineSegments::segments
    size_t slot; // its first content's
    size_t cue; // in Subtitles::cues
};

// The looks of `toRead` into `subtitles.looks`, in order: each one a function of its material,
// segment and content, read on every core with a reader of each part's own.
void readLooks(const TimelineSegments &timeline, const SegmentContents &contents, const std::vector<LookToRead> &toRead,
               Subtitles &subtitles)
{
    subtitles.looks.resize(toRead.size());
    run_in_parts(part_count(toRead.size()), toRead.size(), [&](size_t, size_t first, size_t end) {
        TextLookReader looks;
        for (size_t i = first; i < end; ++i) {
            const TextSegment &segment = timeline.segments[toRead[i].segment];
            const ContentSlot &slot = contents.slots[toRead[i].slot];
            const DraftScope &scope = *segment.scope;
            const LookFrame frame {scope.placeX, scope.placeY,      scope.scaleX,
                                   scope.scaleY, scope.timeScale(), segment.cut};
            TextLook look = looks.lookOf(slot.material, segment.object, slot.content, frame);
            // Stretches count in the content's text; where making it safe for players changed
            // it, they would fall on other letters.
            if (!look.ranges.empty()
                && !subtitles.cues[toRead[i].cue].lines.front().text.startsWith(contents.texts[toRead[i].slot]))
                look.ranges.clear();
            subtitles.looks[i] = std::move(look);
        }
    });
}

// The cues of the paired segments. A block without a text line breaks players' parsers, so an
// empty subtitle is left out.
Subtitles cuesOf(const TimelineSegments &timeline, const SegmentContents &contents, const LinkReading &reading)
{
    Subtitles subtitles;
    std::vector<LookToRead> looksToRead;
    SpokenWords spoken(contents.slots.size());
    subtitles.tracks = timeline.tracks;
    subtitles.cues.reserve(timeline.segments.size());
    for (size_t i = 0; i < timeline.segments.size(); ++i) {
        const size_t *first = contents.begin(i);
        const size_t *end = contents.end(i);
        QString text = first < end ? contents.texts[*first] : QString();
        for (const size_t *slot = first + 1; slot < end; ++slot)
            text += QLatin1Char('\n') + contents.texts[*slot];
        text = clean_subtitle_text(text);
        if (text.trimmed().isEmpty())
            continue;
        const TextSegment &segment = timeline.segments[i];
        // Reading by links mends the pairing, not the window's day rule.
        if (reading.dayLimit)
            refuse_day_or_more(segment.time.end);
        TextTrack &track = subtitles.tracks[size_t(segment.track)];
        if (first < end && contents.slots[*first].speechCaption)
            ++track.speechCaptions;
        else
            ++track.otherTexts;
        CueLine line;
        line.text = std::move(text);
        line.track = segment.track;
        if (reading.looks && first < end) {
            line.look = int(looksToRead.size());
            looksToRead.push_back({i, *first, subtitles.cues.size()});
        }
        if (reading.words) {
            for (const size_t *slot = first; slot < end; ++slot)
                addSpokenWords(contents.slots[*slot].material, *slot, spoken, line.spoken);
        }
        // Built in place: a braced list of lines would be copied, its elements being const.
        subtitles.cues.emplace_back(Cue {segment.time, {}}).lines.push_back(std::move(line));
    }
    readLooks(timeline, contents, looksToRead, subtitles);
    return subtitles;
}

} // namespace

Subtitles read_by_links(const JsonDocument &draft, const LinkReading &reading)
{
    TimelineSegments timeline = timeline_segments(draft);
    keepChosenTracks(draft, timeline, reading);
    const auto earlier = [](const TextSegment &a, const TextSegment &b) { return a.time.start < b.time.start; };
    // A draft of one text track is mostly in order already, and sorting moves big records.
    if (!std::is_sorted(timeline.segments.begin(), timeline.segments.end(), earlier))
        std::stable_sort(timeline.segments.begin(), timeline.segments.end(), earlier);
    const SegmentContents contents = segment_contents(draft, timeline, timeline.segments);
    return cuesOf(timeline, contents, reading);
}

Subtitles read_by_links(const JsonText &draft, const LinkReading &reading)
{
    return read_by_links(JsonDocument(draft, draft_kind()), reading);
}
