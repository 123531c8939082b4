#include "compatdraft.h"

#include "json/draftjson.h"
#include "json/segmenttiming.h"
#include "jsontext.h"
#include "subtitletext.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// A segment of a text track, before it is paired with its material.
struct TextSegment
{
    SubtitleTiming time;
    std::string_view materialId;
    size_t track = 0;
    size_t segment = 0;
};

bool isTextTrack(simdjson::dom::object track)
{
    std::string_view type;
    return track.at_key(draft_member::kType).get(type) == simdjson::SUCCESS && type == "text";
}

void readTrackSegments(const JsonDocument &draft, simdjson::dom::object track, size_t trackIndex,
                       const JsonPlace &trackPlace, std::vector<TextSegment> &segments)
{
    const JsonPlace segmentsPlace = trackPlace.member(draft_member::kSegments);
    size_t index = 0;
    for (const simdjson::dom::element element : draft.arrayAt(track, segmentsPlace)) {
        const JsonPlace segmentPlace = segmentsPlace.element(index);
        const simdjson::dom::object segment = draft.object(element, segmentPlace);
        TextSegment text;
        text.track = trackIndex;
        text.segment = index++;
        text.materialId = draft.stringAt(segment, segmentPlace.member(draft_member::kMaterialId));
        const JsonPlace timerangePlace = segmentPlace.member(draft_member::kTargetTimerange);
        text.time = read_timerange(draft, draft.objectAt(segment, timerangePlace), timerangePlace, TimeLimit::LongDrafts);
        segments.push_back(text);
    }
}

std::vector<TextSegment> readTextSegments(const JsonDocument &draft, simdjson::dom::object root)
{
    const JsonPlace tracksPlace = JsonPlace().member(draft_member::kTracks);
    std::vector<TextSegment> segments;
    size_t trackIndex = 0;
    for (const simdjson::dom::element element : draft.arrayAt(root, tracksPlace)) {
        const JsonPlace trackPlace = tracksPlace.element(trackIndex);
        const simdjson::dom::object track = draft.object(element, trackPlace);
        if (isTextTrack(track))
            readTrackSegments(draft, track, trackIndex, trackPlace, segments);
        ++trackIndex;
    }
    return segments;
}

// Where a material id is found in `materials.texts`; `second` is set when the id repeats, since
// then no segment with that id can be paired for sure.
struct MaterialPlace
{
    size_t first = 0;
    simdjson::dom::element material; // the first one's; arrays have no quick access by index
    std::optional<size_t> second;
};

std::unordered_map<std::string_view, MaterialPlace> materialsById(simdjson::dom::array texts)
{
    std::unordered_map<std::string_view, MaterialPlace> places;
    size_t index = 0;
    for (const simdjson::dom::element material : texts) {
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

// The contents that the entries show, each material's once however many segments show it.
struct PairedContents
{
    std::vector<size_t> materials;           // index in `materials.texts` of each content
    std::vector<std::string_view> contents;
    std::vector<size_t> contentOfEntry;
};

const MaterialPlace &materialOf(const JsonDocument &draft, const std::unordered_map<std::string_view, MaterialPlace> &places,
                                const TextSegment &segment, size_t entryNumber)
{
    const auto place = places.find(segment.materialId);
    if (place != places.end() && !place->second.second)
        return place->second;
    const JsonPlace tracks = JsonPlace().member(draft_member::kTracks);
    const JsonPlace segments = tracks.element(segment.track).member(draft_member::kSegments);
    const JsonPlace segmentPlace = segments.element(segment.segment);
    const JsonPlace idPlace = segmentPlace.member(draft_member::kMaterialId).ofSubtitle(entryNumber);
    const QString id = utf8ToQString(segment.materialId);
    if (place == places.end())
        draft.fail(idPlace, QStringLiteral("“%1”在 materials.texts 中没有对应的文本素材").arg(id));
    draft.fail(idPlace, QStringLiteral("“%1”在 materials.texts 中有多个文本素材（materials.texts[%2] 和 [%3]），"
                                       "无法确定是哪一个")
                            .arg(id)
                            .arg(place->second.first)
                            .arg(*place->second.second));
}

PairedContents pairContents(const JsonDocument &draft, const std::vector<TextSegment> &segments,
                            simdjson::dom::array texts, const JsonPlace &textsPlace)
{
    const std::unordered_map<std::string_view, MaterialPlace> places = materialsById(texts);
    PairedContents paired;
    paired.contentOfEntry.reserve(segments.size());
    std::unordered_map<size_t, size_t> contentOfMaterial;
    for (size_t entry = 0; entry < segments.size(); ++entry) {
        const MaterialPlace &place = materialOf(draft, places, segments[entry], entry + 1);
        const auto [known, added] = contentOfMaterial.try_emplace(place.first, paired.contents.size());
        if (added) {
            const JsonPlace materialPlace = textsPlace.element(place.first);
            // Only objects have an id, so the material is one.
            const simdjson::dom::object object = place.material.get_object().value();
            paired.contents.push_back(draft.stringAt(object, materialPlace.member(draft_member::kContent)));
            paired.materials.push_back(place.first);
        }
        paired.contentOfEntry.push_back(known->second);
    }
    return paired;
}

} // namespace

std::vector<SubtitleEntry> compat_draft_of(const JsonDocument &draft)
{
    const simdjson::dom::object root = draft.object(draft.root(), JsonPlace());
    std::vector<TextSegment> segments = readTextSegments(draft, root);
    if (segments.empty())
        return {};
    std::stable_sort(segments.begin(), segments.end(),
                     [](const TextSegment &a, const TextSegment &b) { return a.time.start < b.time.start; });

    const JsonPlace materialsPlace = JsonPlace().member(draft_member::kMaterials);
    const JsonPlace textsPlace = materialsPlace.member(draft_member::kTexts);
    const simdjson::dom::array texts = draft.arrayAt(draft.objectAt(root, materialsPlace), textsPlace);
    const PairedContents paired = pairContents(draft, segments, texts, textsPlace);

    std::vector<std::optional<QString>> converted = subtitle_texts(paired.contents);
    std::vector<QString> subtitleTexts;
    subtitleTexts.reserve(paired.contents.size());
    for (size_t i = 0; i < paired.contents.size(); ++i) {
        const JsonPlace contentPlace = textsPlace.element(paired.materials[i]).member(draft_member::kContent);
        subtitleTexts.push_back(compatText(draft, contentPlace, paired.contents[i], std::move(converted[i])));
    }

    // A block without a text line breaks players' parsers, so an empty subtitle is left out.
    std::vector<SubtitleEntry> entries;
    entries.reserve(segments.size());
    for (size_t entry = 0; entry < segments.size(); ++entry) {
        const QString &text = subtitleTexts[paired.contentOfEntry[entry]];
        if (!text.trimmed().isEmpty())
            entries.push_back({segments[entry].time, text});
    }
    return entries;
}

std::vector<SubtitleEntry> read_compat_draft(const JsonText &draft)
{
    return compat_draft_of(JsonDocument(draft, draft_kind()));
}
