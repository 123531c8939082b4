#include "compatdraft.h"

#include "extractionerror.h"
#include "json/draftjson.h"
#include "json/segmenttiming.h"
#include "json/textlookjson.h"
#include "jsontext.h"
#include "subtitletext.h"
#include "subtitletime.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// Editors nest compound clips a few levels at most; anything deeper is damage, or made to have
// the reader recurse without end.
constexpr int kDeepestClip = 8;

// Where a material id is found in its array; `second` is set when the id repeats, since then no
// segment with that id can be paired for sure.
struct MaterialPlace
{
    size_t first = 0;
    simdjson::dom::element material; // the first one's; arrays have no quick access by index
    std::optional<size_t> second;
};

using MaterialsById = std::unordered_map<std::string_view, MaterialPlace>;

MaterialsById materialsById(simdjson::dom::array materials)
{
    MaterialsById places;
    size_t index = 0;
    for (const simdjson::dom::element material : materials) {
        const size_t i = index++;
        // A material without an id can be no segment's material; one missing is reported by the
        // segment that needs it.
        std::string_view id;
        if (material.at_key(draft_member::kId).get(id) != simdjson::SUCCESS)
            continue;
        const auto [place, added] = places.try_emplace(id, MaterialPlace{i, material, std::nullopt});
        if (!added && !place->second.second)
            place->second.second = i;
    }
    return places;
}

// A compound clip: an entry of `materials.drafts` that holds a whole draft of its own.
struct Clip
{
    size_t index = 0;
    std::string_view id;
    simdjson::dom::object draft;
};

// The compound clips of a draft by id. Only what makes a clip is looked at: other entries of
// `materials.drafts`, or a draft without any, are no clips and no fault.
std::unordered_map<std::string_view, Clip> clipsOf(simdjson::dom::object draft)
{
    std::unordered_map<std::string_view, Clip> clips;
    simdjson::dom::array drafts;
    if (draft[draft_member::kMaterials][draft_member::kDrafts].get(drafts) != simdjson::SUCCESS)
        return clips;
    size_t index = 0;
    for (const simdjson::dom::element entry : drafts) {
        Clip clip;
        clip.index = index++;
        if (entry[draft_member::kId].get(clip.id) == simdjson::SUCCESS
            && entry[draft_member::kDraft].get(clip.draft) == simdjson::SUCCESS)
            clips.try_emplace(clip.id, clip);
    }
    return clips;
}

// One draft being read: the draft itself, or the draft of a compound clip inside it.
struct DraftScope
{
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

    std::unordered_map<std::string_view, Clip> clips;

    // The materials that segments name, read when the first segment asks.
    bool materialsRead = false;
    JsonPlace textsPlace;
    JsonPlace templatesPlace;
    MaterialsById texts;
    MaterialsById templates;
    std::unordered_map<size_t, size_t> slotOfText; // index in `materials.texts` → content slot

    // `time` of this draft on the top-level timeline. Doubles hold every microsecond exactly up to
    // 285 years, far past the longest draft read.
    double topTime(double time) const
    {
        for (const DraftScope *scope = this; scope->outer; scope = scope->outer)
            time = scope->start + (time - scope->source) / scope->speed;
        return time;
    }
};

// A segment of a text track, before it is paired with its material.
struct TextSegment
{
    SubtitleTiming time; // on the top-level timeline, cut to what its clip shows
    std::string_view materialId;
    simdjson::dom::element object; // the segment, for its look
    DraftScope *scope = nullptr;
    int track = 0; // in the table of text tracks
    size_t trackIndex = 0;
    size_t segment = 0;
};

// The content of one text material, however many subtitles show it.
struct ContentSlot
{
    std::string_view content;
    simdjson::dom::element object; // the material, for its look
    const DraftScope *scope = nullptr;
    size_t material = 0;
    bool speechCaption = false;
};

bool isTextTrack(simdjson::dom::object track)
{
    std::string_view type;
    return track.at_key(draft_member::kType).get(type) == simdjson::SUCCESS && type == "text";
}

// A number member that may be missing or null, and then is `fallback`.
double optionalNumber(const JsonDocument &draft, simdjson::dom::object object, const JsonPlace &place, double fallback)
{
    simdjson::dom::element value;
    if (object.at_key(place.name()).get(value) != simdjson::SUCCESS || value.is_null())
        return fallback;
    double number = 0;
    if (value.get_double().get(number) != simdjson::SUCCESS)
        draft.fail(place, QStringLiteral("不是数字"));
    return number;
}

// The text of a material's content: markup or JSON as the window reads them, or the content
// itself. JSON that has no text is refused rather than shown as subtitles.
QString compatText(const JsonDocument &draft, const JsonPlace &contentPlace, std::string_view content,
                   std::optional<QString> text)
{
    if (text)
        return std::move(*text);
    const QString problem = content_problem(content);
    if (!problem.isEmpty())
        draft.fail(contentPlace, problem);
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(content.data(), content.size()).get(object) == simdjson::SUCCESS)
        draft.fail(contentPlace, QStringLiteral("是 JSON，但没有文字（text 成员）"));
    return utf8ToQString(content);
}

class LinkReader
{
public:
    LinkReader(const JsonDocument &draft, const LinkReading &reading)
        : m_draft(draft)
        , m_reading(reading)
    {
    }

    LinkedDraft read()
    {
        auto top = std::make_unique<DraftScope>();
        top->object = m_draft.object(m_draft.root(), JsonPlace());
        DraftScope &scope = *top;
        m_scopes.push_back(std::move(top));
        readDraft(scope);

        keepChosenTracks();
        std::stable_sort(m_segments.begin(), m_segments.end(),
                         [](const TextSegment &a, const TextSegment &b) { return a.time.start < b.time.start; });
        pairContents();
        std::vector<SubtitleEntry> read = entries();
        return {std::move(read), std::move(m_tracks), std::move(m_looks)};
    }

private:
    void readDraft(DraftScope &scope)
    {
        scope.clips = clipsOf(scope.object);
        const JsonPlace tracksPlace = scope.place.member(draft_member::kTracks);
        size_t index = 0;
        for (const simdjson::dom::element element : m_draft.arrayAt(scope.object, tracksPlace)) {
            const JsonPlace trackPlace = tracksPlace.element(index);
            const simdjson::dom::object track = m_draft.object(element, trackPlace);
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
        const int textTrack = trackNumbered(number);
        const JsonPlace segmentsPlace = trackPlace.member(draft_member::kSegments);
        size_t index = 0;
        for (const simdjson::dom::element element : m_draft.arrayAt(track, segmentsPlace)) {
            const JsonPlace segmentPlace = segmentsPlace.element(index);
            const simdjson::dom::object segment = m_draft.object(element, segmentPlace);
            enterClips(scope, segment, segmentPlace, number);
            TextSegment text;
            text.object = element;
            text.scope = &scope;
            text.track = textTrack;
            text.trackIndex = trackIndex;
            text.segment = index++;
            text.materialId = m_draft.stringAt(segment, segmentPlace.member(draft_member::kMaterialId));
            const JsonPlace timerangePlace = segmentPlace.member(draft_member::kTargetTimerange);
            const SubtitleTiming time = read_timerange(m_draft, m_draft.objectAt(segment, timerangePlace), timerangePlace,
                                                       TimeLimit::LongDrafts, MissingStart::Zero);
            if (const std::optional<SubtitleTiming> shown = shownTime(scope, time)) {
                text.time = *shown;
                m_segments.push_back(text);
            }
        }
    }

    // Tracks other than text tracks matter only for the compound clips on them; anything else
    // there is none of our business, damaged or not.
    void readClipTrack(DraftScope &scope, simdjson::dom::object track, const JsonPlace &trackPlace, const QString &number)
    {
        simdjson::dom::array segments;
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
        for (const DraftScope *scope = &outer; scope->outer; scope = scope->outer) {
            if (scope->clipId == clip.id)
                m_draft.fail(segmentPlace, QStringLiteral("引用的复合片段“%1”就是它所在的复合片段，复合片段不能包含自身")
                                               .arg(utf8ToQString(clip.id)));
        }
        if (outer.depth >= kDeepestClip)
            m_draft.fail(segmentPlace, QStringLiteral("引用的复合片段嵌套超过 %1 层，无法读取").arg(kDeepestClip));

        const JsonPlace timerangePlace = segmentPlace.member(draft_member::kTargetTimerange);
        const SubtitleTiming span = read_timerange(m_draft, m_draft.objectAt(segment, timerangePlace), timerangePlace,
                                                   TimeLimit::LongDrafts, MissingStart::Zero);
        auto inner = std::make_unique<DraftScope>();
        inner->start = double(span.start);
        const JsonPlace sourcePlace = segmentPlace.member(draft_member::kSourceTimerange);
        simdjson::dom::object source;
        if (segment[draft_member::kSourceTimerange].get(source) == simdjson::SUCCESS)
            inner->source = optionalNumber(m_draft, source, sourcePlace.member(draft_member::kStart), 0);
        const JsonPlace speedPlace = segmentPlace.member(draft_member::kSpeed);
        inner->speed = optionalNumber(m_draft, segment, speedPlace, 1);
        if (!(inner->speed > 0))
            m_draft.fail(speedPlace, QStringLiteral("不是正数"));

        inner->shownFrom = std::max(outer.shownFrom, outer.topTime(double(span.start)));
        inner->shownTo = std::min(outer.shownTo, outer.topTime(double(span.end)));
        if (!(inner->shownTo > inner->shownFrom))
            return; // the clip shows nothing of its draft

        inner->object = clip.draft;
        inner->clipPlace = JsonPlace::inside(outer.place)
                               .member(draft_member::kMaterials)
                               .member(draft_member::kDrafts)
                               .element(clip.index)
                               .member(draft_member::kDraft);
        inner->place = JsonPlace::inside(inner->clipPlace);
        inner->outer = &outer;
        inner->clipId = clip.id;
        inner->depth = outer.depth + 1;
        inner->trackPrefix = number + QLatin1Char('.');
        DraftScope &scope = *inner;
        m_scopes.push_back(std::move(inner));
        readDraft(scope);
    }

    // `time` of `scope` on the top-level timeline, cut to what its clips show; none when nothing
    // is left. The draft's own times are taken as they are.
    static std::optional<SubtitleTiming> shownTime(const DraftScope &scope, SubtitleTiming time)
    {
        if (!scope.outer)
            return time;
        const double start = std::max(scope.topTime(double(time.start)), scope.shownFrom);
        const double end = std::min(scope.topTime(double(time.end)), scope.shownTo);
        if (!(end > start))
            return std::nullopt;
        return SubtitleTiming{qint64(std::floor(start)), qint64(std::floor(end))};
    }

    int trackNumbered(const QString &number)
    {
        const auto known = m_trackByNumber.constFind(number);
        if (known != m_trackByNumber.constEnd())
            return *known;
        m_tracks.push_back({number});
        m_trackByNumber.insert(number, int(m_tracks.size() - 1));
        return int(m_tracks.size() - 1);
    }

    void keepChosenTracks()
    {
        if (m_reading.tracks.isEmpty())
            return;
        std::vector<bool> chosen(m_tracks.size(), false);
        for (const QString &number : m_reading.tracks) {
            const auto track = m_trackByNumber.constFind(number);
            if (track == m_trackByNumber.constEnd())
                throw ChoiceError(unknown_track_message(m_draft, m_tracks, number));
            chosen[size_t(*track)] = true;
        }
        m_segments.erase(std::remove_if(m_segments.begin(), m_segments.end(),
                                        [&](const TextSegment &segment) { return !chosen[size_t(segment.track)]; }),
                         m_segments.end());
    }


    void readMaterials(DraftScope &scope)
    {
        if (scope.materialsRead)
            return;
        scope.materialsRead = true;
        const JsonPlace materialsPlace = scope.place.member(draft_member::kMaterials);
        const simdjson::dom::object materials = m_draft.objectAt(scope.object, materialsPlace);
        scope.textsPlace = materialsPlace.member(draft_member::kTexts);
        scope.texts = materialsById(m_draft.arrayAt(materials, scope.textsPlace));
        scope.templatesPlace = materialsPlace.member(draft_member::kTextTemplates);
        simdjson::dom::array templates;
        if (materials[draft_member::kTextTemplates].get(templates) == simdjson::SUCCESS)
            scope.templates = materialsById(templates);
    }

    // The slot of the text material `id` of `scope`, for the subtitle at `idPlace`; none when
    // `materials.texts` has no such material.
    std::optional<size_t> textSlot(DraftScope &scope, std::string_view id, const JsonPlace &idPlace)
    {
        const auto place = scope.texts.find(id);
        if (place == scope.texts.end())
            return std::nullopt;
        if (place->second.second) {
            m_draft.fail(idPlace, QStringLiteral("“%1”在 materials.texts 中有多个文本素材（materials.texts[%2] 和 [%3]），"
                                                 "无法确定是哪一个")
                                      .arg(utf8ToQString(id))
                                      .arg(place->second.first)
                                      .arg(*place->second.second));
        }
        const auto [slot, added] = scope.slotOfText.try_emplace(place->second.first, m_slots.size());
        if (added) {
            const JsonPlace materialPlace = scope.textsPlace.element(place->second.first);
            // Only objects have an id, so the material is one.
            const simdjson::dom::object material = place->second.material.get_object().value();
            ContentSlot content;
            content.content = m_draft.stringAt(material, materialPlace.member(draft_member::kContent));
            content.object = place->second.material;
            content.scope = &scope;
            content.material = place->second.first;
            std::string_view type;
            content.speechCaption = material[draft_member::kType].get(type) == simdjson::SUCCESS && type == "subtitle";
            m_slots.push_back(content);
        }
        return slot->second;
    }

    // The slots of the text materials behind `segment`: its own, or those its text template names.
    void addSlots(const TextSegment &segment, size_t entryNumber)
    {
        DraftScope &scope = *segment.scope;
        readMaterials(scope);
        const JsonPlace idPlace = scope.place.member(draft_member::kTracks)
                                      .element(segment.trackIndex)
                                      .member(draft_member::kSegments)
                                      .element(segment.segment)
                                      .member(draft_member::kMaterialId)
                                      .ofSubtitle(entryNumber);
        const auto textTemplate = scope.texts.count(segment.materialId) ? scope.templates.end()
                                                                        : scope.templates.find(segment.materialId);
        if (textTemplate == scope.templates.end()) {
            const std::optional<size_t> slot = textSlot(scope, segment.materialId, idPlace);
            if (!slot) {
                m_draft.fail(idPlace, QStringLiteral("“%1”在 materials.texts 中没有对应的文本素材")
                                          .arg(utf8ToQString(segment.materialId)));
            }
            m_slotRefs.push_back(*slot);
            return;
        }
        const JsonPlace templatePlace = scope.templatesPlace.element(textTemplate->second.first);
        const JsonPlace resourcesPlace = templatePlace.member(draft_member::kTextInfoResources);
        const simdjson::dom::object object = textTemplate->second.material.get_object().value();
        size_t index = 0;
        for (const simdjson::dom::element element : m_draft.arrayAt(object, resourcesPlace)) {
            const JsonPlace resourcePlace = resourcesPlace.element(index++);
            const JsonPlace textIdPlace = resourcePlace.member(draft_member::kTextMaterialId).ofSubtitle(entryNumber);
            const std::string_view textId = m_draft.stringAt(m_draft.object(element, resourcePlace), textIdPlace);
            const std::optional<size_t> slot = textSlot(scope, textId, textIdPlace);
            if (!slot) {
                m_draft.fail(textIdPlace, QStringLiteral("“%1”是文字模板“%2”用到的文本素材，但在 materials.texts 中不存在")
                                              .arg(utf8ToQString(textId), utf8ToQString(segment.materialId)));
            }
            m_slotRefs.push_back(*slot);
        }
    }

    void pairContents()
    {
        m_firstRef.reserve(m_segments.size() + 1);
        m_slotRefs.reserve(m_segments.size());
        for (size_t entry = 0; entry < m_segments.size(); ++entry) {
            m_firstRef.push_back(m_slotRefs.size());
            addSlots(m_segments[entry], entry + 1);
        }
        m_firstRef.push_back(m_slotRefs.size());

        std::vector<std::string_view> contents;
        contents.reserve(m_slots.size());
        for (const ContentSlot &slot : m_slots)
            contents.push_back(slot.content);
        std::vector<std::optional<QString>> converted = subtitle_texts(contents);
        m_texts.reserve(m_slots.size());
        for (size_t i = 0; i < m_slots.size(); ++i) {
            const ContentSlot &slot = m_slots[i];
            const JsonPlace contentPlace = slot.scope->textsPlace.element(slot.material).member(draft_member::kContent);
            m_texts.push_back(compatText(m_draft, contentPlace, slot.content, std::move(converted[i])));
        }
    }

    // A block without a text line breaks players' parsers, so an empty subtitle is left out.
    std::vector<SubtitleEntry> entries()
    {
        std::vector<SubtitleEntry> entries;
        entries.reserve(m_segments.size());
        for (size_t entry = 0; entry < m_segments.size(); ++entry) {
            const size_t first = m_firstRef[entry];
            const size_t end = m_firstRef[entry + 1];
            QString text = first < end ? m_texts[m_slotRefs[first]] : QString();
            for (size_t ref = first + 1; ref < end; ++ref)
                text += QLatin1Char('\n') + m_texts[m_slotRefs[ref]];
            if (text.trimmed().isEmpty())
                continue;
            const TextSegment &segment = m_segments[entry];
            // Reading by links mends the pairing, not the window's day rule.
            if (m_reading.dayLimit)
                refuse_day_or_more(segment.time.end);
            TextTrack &track = m_tracks[size_t(segment.track)];
            if (first < end && m_slots[m_slotRefs[first]].speechCaption)
                ++track.speechCaptions;
            else
                ++track.otherTexts;
            SubtitleEntry subtitle{segment.time, std::move(text), segment.track};
            if (m_reading.looks && first < end) {
                const ContentSlot &slot = m_slots[m_slotRefs[first]];
                subtitle.look = int(m_looks.size());
                m_looks.push_back(text_look_of(slot.object, segment.object, slot.content));
            }
            entries.push_back(std::move(subtitle));
        }
        return entries;
    }

    const JsonDocument &m_draft;
    const LinkReading &m_reading;
    std::vector<std::unique_ptr<DraftScope>> m_scopes;
    std::vector<TextSegment> m_segments;
    std::vector<TextTrack> m_tracks;
    std::vector<TextLook> m_looks;
    QHash<QString, int> m_trackByNumber;

    std::vector<ContentSlot> m_slots;
    std::vector<QString> m_texts;     // by slot
    std::vector<size_t> m_slotRefs;   // the slots of each segment, one after the other
    std::vector<size_t> m_firstRef;   // where each segment's slots start in m_slotRefs
};

} // namespace

LinkedDraft linked_draft_of(const JsonDocument &draft, const LinkReading &reading)
{
    return LinkReader(draft, reading).read();
}

LinkedDraft read_linked_draft(const JsonText &draft, const LinkReading &reading)
{
    return linked_draft_of(JsonDocument(draft, draft_kind()), reading);
}

QString unknown_track_message(const JsonDocument &draft, const std::vector<TextTrack> &tracks, const QString &number)
{
    if (tracks.empty())
        return draft.aboutFile(QStringLiteral("中没有文字轨道，没有编号为 %1 的轨道可选").arg(number));
    QStringList numbers;
    for (const TextTrack &track : tracks)
        numbers.append(track.number);
    return draft.aboutFile(QStringLiteral("中没有编号为 %1 的文字轨道；文字轨道的编号有：%2")
                               .arg(number, numbers.join(QStringLiteral("、"))));
}

QString compound_clip_fault(const JsonDocument &draft)
{
    simdjson::dom::array tracks;
    if (draft.root()[draft_member::kTracks].get(tracks) != simdjson::SUCCESS || tracks.size() >= 2)
        return QString();
    simdjson::dom::object root;
    if (draft.root().get(root) != simdjson::SUCCESS || clipsOf(root).empty())
        return QString();
    return QStringLiteral("草稿的 tracks 少于两条轨道，内容在复合片段（materials.drafts）中");
}
