/*
 * Walks a draft's tracks and, recursively, the drafts of the compound clips its segments name,
 * collecting every text-track segment with its time placed on the top-level timeline. TimelineWalk
 * fills one TimelineSegments, giving each draft it reads a DraftScope that links to the scope
 * enclosing it. topTime folds each scope's start, source and speed up that chain, and
 * shownFrom/shownTo narrow to what every enclosing clip shows. Text tracks are numbered by path,
 * e.g. "2.1" for the first track of a clip on track 2, and segments cut to nothing are left out.
 */
#include "linkscopes.h"

#include "json/draftjson.h"
#include "json/segmenttiming.h"
#include "jsontext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Editors nest compound clips a few levels at most; anything deeper is damage, or made to have
// the reader recurse without end.
constexpr int kDeepestClip = 8;

// A missing `type`, or one that is not a string, counts as not text.
bool isTextTrack(simdjson::dom::object track)
{
    std::string_view type;
    return track.at_key(draft_member::kType).get(type) == simdjson::SUCCESS && type == "text";
}

// A number member that may be missing or null, and then is `fallback`.
double optionalNumber(const JsonDocument &draft, simdjson::dom::object object, const JsonPlace &place, double fallback)
{
    // A present member that is not a number is handed to draft.fail with its place.
    simdjson::dom::element value;
    if (object.at_key(place.name()).get(value) != simdjson::SUCCESS || value.is_null())
        return fallback;
    double number = 0;
    if (value.get_double().get(number) != simdjson::SUCCESS)
        draft.fail(place, QStringLiteral("不是数字"));
    return number;
}

// A number of a segment's `clip` that only places what it shows: missing or damaged, it is
// `fallback`, and it stays within lo…hi.
double clipNumber(simdjson::dom::object segment, const char *member, const char *axis, double fallback, double lo,
                  double hi)
{
    double value = 0;
    // NaN and infinities also fall back; clamping turns a scale of 500, say, into 100.
    if (segment["clip"][member][axis].get_double().get(value) != simdjson::SUCCESS || !std::isfinite(value))
        return fallback;
    return std::clamp(value, lo, hi);
}

// `time` of `scope` on the top-level timeline, cut to what its clips show; none when nothing is
// left. The draft's own times are taken as they are.
std::optional<SubtitleTiming> shownTime(const DraftScope &scope, SubtitleTiming time)
{
    // The top-level scope has no outer scope: its times are neither moved nor cut.
    if (!scope.outer)
        return time;
    // Example: a clip at 10 000 000 on the outer timeline with source 2 000 000 and speed 2 puts
    // inner time 4 000 000 at 10 000 000 + 2 000 000 / 2 = 11 000 000.
    const double start = std::max(scope.topTime(double(time.start)), scope.shownFrom);
    const double end = std::min(scope.topTime(double(time.end)), scope.shownTo);
    // Written as a negation so that NaN ends are dropped too.
    if (!(end > start))
        return std::nullopt;
    return SubtitleTiming{qint64(std::floor(start)), qint64(std::floor(end))};
}

class TimelineWalk
{
public:
    explicit TimelineWalk(const JsonDocument &draft)
        : m_draft(draft)
    {
    }

    // The top-level scope is always index 0, at the root place.
    TimelineSegments walk()
    {
        DraftScope &top = addScope();
        top.object = m_draft.object(m_draft.root(), JsonPlace());
        readDraft(top);
        return std::move(m_timeline);
    }

private:
    DraftScope &addScope()
    {
        // Scopes live behind unique_ptr so the references and `outer` pointers held during
        // recursion stay valid while the vector grows.
        auto scope = std::make_unique<DraftScope>();
        scope->index = m_timeline.scopes.size();
        m_timeline.scopes.push_back(std::move(scope));
        return *m_timeline.scopes.back();
    }

    void readDraft(DraftScope &scope)
    {
        // Clips are found before the tracks are read, so non-text tracks are visited only in
        // drafts that have clips.
        scope.clips = clips_of(scope.object);
        const JsonPlace tracksPlace = scope.place.member(draft_member::kTracks);
        size_t index = 0;
        for (const simdjson::dom::element element : m_draft.arrayAt(scope.object, tracksPlace)) {
            const JsonPlace trackPlace = tracksPlace.element(index);
            const simdjson::dom::object track = m_draft.object(element, trackPlace);
            // Numbered by position among all tracks, not text tracks only: the third track is "3"
            // whatever its type.
            const QString number = scope.trackPrefix + QString::number(index + 1);
            if (isTextTrack(track))
                readTextTrack(scope, track, index, trackPlace, number);
            else if (!scope.clips.empty())
                readClipTrack(scope, track, trackPlace, number);
            ++index;
        }
    }

    void readTextTrack(DraftScope &scope, simdjson::dom::object track, size_t trackIndex, const JsonPlace &trackPlace,
                       const QString &number)
    {
        // The same number always maps to the same entry of m_timeline.tracks.
        const int textTrack = trackNumbered(number);
        const JsonPlace segmentsPlace = trackPlace.member(draft_member::kSegments);
        size_t index = 0;
        for (const simdjson::dom::element element : m_draft.arrayAt(track, segmentsPlace)) {
            const JsonPlace segmentPlace = segmentsPlace.element(index);
            const simdjson::dom::object segment = m_draft.object(element, segmentPlace);
            // Clips are entered before this segment is stored, so their segments come first in
            // draft order.
            enterClips(scope, segment, segmentPlace, number);
            TextSegment text;
            text.object = element;
            text.scope = &scope;
            text.track = textTrack;
            text.trackIndex = trackIndex;
            // Counts every segment of the track, including those later dropped as not shown.
            text.segment = index++;
            text.materialId = m_draft.stringAt(segment, segmentPlace.member(draft_member::kMaterialId));
            const JsonPlace timerangePlace = segmentPlace.member(draft_member::kTargetTimerange);
            const SubtitleTiming time = read_timerange(m_draft, m_draft.objectAt(segment, timerangePlace), timerangePlace,
                                                       TimeLimit::LongDrafts, MissingStart::Zero);
            if (const std::optional<SubtitleTiming> shown = shownTime(scope, time)) {
                text.time = *shown;
                // How much of the segment's start the clip's window trimmed, on the top-level
                // timeline: a segment at 5 000 000 shown from 6 000 000 gets a cut of 1 000 000;
                // never negative.
                if (scope.outer)
                    text.cut = qint64(std::clamp(double(shown->start) - std::floor(scope.topTime(double(time.start))), 0.0,
                                                 double(shown->end - shown->start) + 1e13));
                m_timeline.segments.push_back(text);
            }
        }
    }

    // Tracks other than text tracks matter only for the compound clips on them; anything else
    // there is none of our business, damaged or not.
    void readClipTrack(DraftScope &scope, simdjson::dom::object track, const JsonPlace &trackPlace, const QString &number)
    {
        simdjson::dom::array segments;
        // A missing or non-array `segments` here is skipped rather than failed, as are non-object
        // elements below.
        if (track[draft_member::kSegments].get(segments) != simdjson::SUCCESS)
            return;
        const JsonPlace segmentsPlace = trackPlace.member(draft_member::kSegments);
        size_t index = 0;
        for (const simdjson::dom::element element : segments) {
            simdjson::dom::object segment;
            if (element.get(segment) == simdjson::SUCCESS)
                enterClips(scope, segment, segmentsPlace.element(index), number);
            ++index;
        }
    }

    // The clips a segment names by `material_id` or among its `extra_material_refs`, each once.
    void enterClips(DraftScope &scope, simdjson::dom::object segment, const JsonPlace &segmentPlace, const QString &number)
    {
        if (scope.clips.empty())
            return;
        // Indexes of clips already entered for this segment, so a clip named by both `material_id`
        // and a ref is read once.
        std::vector<size_t> entered;
        const auto enter = [&](std::string_view id) {
            const auto clip = scope.clips.find(id);
            if (clip == scope.clips.end()
                || std::find(entered.begin(), entered.end(), clip->second.index) != entered.end())
                return;
            entered.push_back(clip->second.index);
            enterClip(scope, clip->second, segment, segmentPlace, number);
        };
        std::string_view id;
        if (segment[draft_member::kMaterialId].get(id) == simdjson::SUCCESS)
            enter(id);
        simdjson::dom::array refs;
        if (segment[draft_member::kExtraMaterialRefs].get(refs) == simdjson::SUCCESS) {
            for (const simdjson::dom::element ref : refs) {
                if (ref.get(id) == simdjson::SUCCESS)
                    enter(id);
            }
        }
    }

    void enterClip(DraftScope &outer, const Clip &clip, simdjson::dom::object segment, const JsonPlace &segmentPlace,
                   const QString &number)
    {
        // Walks the enclosing clips; if any of them is this clip, reading it would recurse without
        // end. The top scope has no outer scope, so the loop stops before it.
        for (const DraftScope *scope = &outer; scope->outer; scope = scope->outer) {
            if (scope->clipId == clip.id)
                m_draft.fail(segmentPlace, QStringLiteral("引用的复合片段“%1”就是它所在的复合片段，复合片段不能包含自身")
                                               .arg(utf8ToQString(clip.id)));
        }
        // The top scope has depth 0, so at most kDeepestClip clip levels are read.
        if (outer.depth >= kDeepestClip)
            m_draft.fail(segmentPlace, QStringLiteral("引用的复合片段嵌套超过 %1 层，无法读取").arg(kDeepestClip));

        const JsonPlace timerangePlace = segmentPlace.member(draft_member::kTargetTimerange);
        const SubtitleTiming span = read_timerange(m_draft, m_draft.objectAt(segment, timerangePlace), timerangePlace,
                                                   TimeLimit::LongDrafts, MissingStart::Zero);
        DraftScope inner;
        // The clip's start is on the outer draft's timeline; topTime applies this scope first,
        // then each outer one.
        inner.start = double(span.start);
        const JsonPlace sourcePlace = segmentPlace.member(draft_member::kSourceTimerange);
        simdjson::dom::object source;
        if (segment[draft_member::kSourceTimerange].get(source) == simdjson::SUCCESS)
            inner.source = optionalNumber(m_draft, source, sourcePlace.member(draft_member::kStart), 0);
        const JsonPlace speedPlace = segmentPlace.member(draft_member::kSpeed);
        // Speed defaults to 1; zero or negative is refused because topTime divides by it.
        inner.speed = optionalNumber(m_draft, segment, speedPlace, 1);
        if (!(inner.speed > 0))
            m_draft.fail(speedPlace, QStringLiteral("不是正数"));

        // The clip shows its canvas as a video: scaled about its centre, then moved.
        inner.placeX = outer.placeX + outer.scaleX * clipNumber(segment, "transform", "x", 0, -10, 10);
        inner.placeY = outer.placeY + outer.scaleY * clipNumber(segment, "transform", "y", 0, -10, 10);
        inner.scaleX = outer.scaleX * clipNumber(segment, "scale", "x", 1, 0.01, 100);
        inner.scaleY = outer.scaleY * clipNumber(segment, "scale", "y", 1, 0.01, 100);

        // The window is on the top-level timeline and never wider than the outer scope's.
        inner.shownFrom = std::max(outer.shownFrom, outer.topTime(double(span.start)));
        inner.shownTo = std::min(outer.shownTo, outer.topTime(double(span.end)));
        if (!(inner.shownTo > inner.shownFrom))
            return; // the clip shows nothing of its draft

        // The scope is added first for its index; the move below overwrites that index, so it is
        // put back.
        DraftScope &scope = addScope();
        const size_t index = scope.index;
        scope = std::move(inner);
        scope.index = index;
        scope.object = clip.draft;
        // Path to the clip's draft: the outer draft's materials.drafts[clip.index].draft.
        scope.clipPlace = JsonPlace::inside(outer.place)
                              .member(draft_member::kMaterials)
                              .member(draft_member::kDrafts)
                              .element(clip.index)
                              .member(draft_member::kDraft);
        scope.place = JsonPlace::inside(scope.clipPlace);
        scope.outer = &outer;
        scope.clipId = clip.id;
        scope.depth = outer.depth + 1;
        // Gives the clip's tracks numbers under this track's, e.g. "2." then "2.1".
        scope.trackPrefix = number + QLatin1Char('.');
        readDraft(scope);
    }

    int trackNumbered(const QString &number)
    {
        const auto known = m_timeline.trackByNumber.constFind(number);
        if (known != m_timeline.trackByNumber.constEnd())
            return *known;
        m_timeline.tracks.push_back({number});
        m_timeline.trackByNumber.insert(number, int(m_timeline.tracks.size() - 1));
        return int(m_timeline.tracks.size() - 1);
    }

    const JsonDocument &m_draft;
    TimelineSegments m_timeline;
};

} // namespace

// Entries without a string `id` or an object `draft` are skipped; the first entry wins a duplicate
// id.
std::unordered_map<std::string_view, Clip> clips_of(simdjson::dom::object draft)
{
    std::unordered_map<std::string_view, Clip> clips;
    simdjson::dom::array drafts;
    if (draft[draft_member::kMaterials][draft_member::kDrafts].get(drafts) != simdjson::SUCCESS)
        return clips;
    size_t index = 0;
    for (const simdjson::dom::element entry : drafts) {
        Clip clip;
        // Counted over every entry, skipped ones too, so it is the entry's position in
        // materials.drafts.
        clip.index = index++;
        if (entry[draft_member::kId].get(clip.id) == simdjson::SUCCESS
            && entry[draft_member::kDraft].get(clip.draft) == simdjson::SUCCESS)
            clips.try_emplace(clip.id, clip);
    }
    return clips;
}

double DraftScope::topTime(double time) const
{
    // Innermost scope first, then outward; the top scope returns `time` unchanged.
    for (const DraftScope *scope = this; scope->outer; scope = scope->outer)
        time = scope->start + (time - scope->source) / scope->speed;
    return time;
}

double DraftScope::timeScale() const
{
    double scale = 1;
    // The product of 1/speed along the chain: speeds 2 inside 4 give 0.125.
    for (const DraftScope *scope = this; scope->outer; scope = scope->outer)
        scale /= scope->speed;
    return scale;
}

TimelineSegments timeline_segments(const JsonDocument &draft)
{
    return TimelineWalk(draft).walk();
}

QString compound_clip_fault(const JsonDocument &draft)
{
    simdjson::dom::array tracks;
    // A draft with two or more tracks, or none readable, has no such fault.
    if (draft.root()[draft_member::kTracks].get(tracks) != simdjson::SUCCESS || tracks.size() >= 2)
        return QString();
    simdjson::dom::object root;
    // Fewer than two tracks is a fault only when the draft also holds compound clips.
    if (draft.root().get(root) != simdjson::SUCCESS || clips_of(root).empty())
        return QString();
    return QStringLiteral("草稿的 tracks 少于两条轨道，内容在复合片段（materials.drafts）中");
}
