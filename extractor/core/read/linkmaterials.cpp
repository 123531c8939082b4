#include "linkmaterials.h"

#include "json/draftjson.h"
#include "jsontext.h"
#include "subtitletext.h"

#include <optional>

namespace {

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

// The text and template materials of one draft scope, read when its first segment asks.
struct ScopeMaterials
{
    JsonPlace textsPlace;
    JsonPlace templatesPlace;
    MaterialsById texts;
    MaterialsById templates;
    std::unordered_map<size_t, size_t> slotOfText; // index in `materials.texts` → content slot
};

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

class ContentPairing
{
public:
    ContentPairing(const JsonDocument &draft, const TimelineSegments &timeline)
        : m_draft(draft)
        , m_materials(timeline.scopes.size())
    {
    }

    SegmentContents pair(const std::vector<TextSegment> &segments)
    {
        m_contents.firstRef.reserve(segments.size() + 1);
        m_contents.slotRefs.reserve(segments.size());
        for (size_t segment = 0; segment < segments.size(); ++segment) {
            m_contents.firstRef.push_back(m_contents.slotRefs.size());
            addSlots(segments[segment], segment + 1);
        }
        m_contents.firstRef.push_back(m_contents.slotRefs.size());
        convertContents();
        return std::move(m_contents);
    }

private:
    ScopeMaterials &materialsOf(const DraftScope &scope)
    {
        std::optional<ScopeMaterials> &materials = m_materials[scope.index];
        if (materials)
            return *materials;
        materials.emplace();
        const JsonPlace materialsPlace = scope.place.member(draft_member::kMaterials);
        const simdjson::dom::object object = m_draft.objectAt(scope.object, materialsPlace);
        materials->textsPlace = materialsPlace.member(draft_member::kTexts);
        materials->texts = materialsById(m_draft.arrayAt(object, materials->textsPlace));
        materials->templatesPlace = materialsPlace.member(draft_member::kTextTemplates);
        simdjson::dom::array templates;
        if (object[draft_member::kTextTemplates].get(templates) == simdjson::SUCCESS)
            materials->templates = materialsById(templates);
        return *materials;
    }

    // The slot of the text material `id` among one draft's `materials`, for the subtitle at
    // `idPlace`; none when `materials.texts` has no such material.
    std::optional<size_t> textSlot(ScopeMaterials &materials, std::string_view id,
                                   const JsonPlace &idPlace)
    {
        const auto place = materials.texts.find(id);
        if (place == materials.texts.end())
            return std::nullopt;
        if (place->second.second) {
            m_draft.fail(idPlace, QStringLiteral("“%1”在 materials.texts 中有多个文本素材（materials.texts[%2] 和 [%3]），"
                                                 "无法确定是哪一个")
                                      .arg(utf8ToQString(id))
                                      .arg(place->second.first)
                                      .arg(*place->second.second));
        }
        const auto [slot, added] = materials.slotOfText.try_emplace(place->second.first, m_contents.slots.size());
        if (added) {
            const JsonPlace materialPlace = materials.textsPlace.element(place->second.first);
            // Only objects have an id, so the material is one.
            const simdjson::dom::object material = place->second.material.get_object().value();
            ContentSlot content;
            content.content = m_draft.stringAt(material, materialPlace.member(draft_member::kContent));
            content.material = place->second.material;
            std::string_view type;
            content.speechCaption = material[draft_member::kType].get(type) == simdjson::SUCCESS && type == "subtitle";
            m_contents.slots.push_back(content);
            m_contentPlaces.push_back(materialPlace.member(draft_member::kContent));
        }
        return slot->second;
    }

    // The slots of the text materials behind `segment`: its own, or those its text template names.
    void addSlots(const TextSegment &segment, size_t subtitle)
    {
        const DraftScope &scope = *segment.scope;
        ScopeMaterials &materials = materialsOf(scope);
        const JsonPlace idPlace = scope.place.member(draft_member::kTracks)
                                      .element(segment.trackIndex)
                                      .member(draft_member::kSegments)
                                      .element(segment.segment)
                                      .member(draft_member::kMaterialId)
                                      .ofSubtitle(subtitle);
        const auto textTemplate = materials.texts.count(segment.materialId) ? materials.templates.end()
                                                                            : materials.templates.find(segment.materialId);
        if (textTemplate == materials.templates.end()) {
            const std::optional<size_t> slot = textSlot(materials, segment.materialId, idPlace);
            if (!slot) {
                m_draft.fail(idPlace, QStringLiteral("“%1”在 materials.texts 中没有对应的文本素材")
                                          .arg(utf8ToQString(segment.materialId)));
            }
            m_contents.slotRefs.push_back(*slot);
            return;
        }
        const JsonPlace templatePlace = materials.templatesPlace.element(textTemplate->second.first);
        const JsonPlace resourcesPlace = templatePlace.member(draft_member::kTextInfoResources);
        const simdjson::dom::object object = textTemplate->second.material.get_object().value();
        size_t index = 0;
        for (const simdjson::dom::element element : m_draft.arrayAt(object, resourcesPlace)) {
            const JsonPlace resourcePlace = resourcesPlace.element(index++);
            const JsonPlace textIdPlace = resourcePlace.member(draft_member::kTextMaterialId).ofSubtitle(subtitle);
            const std::string_view textId = m_draft.stringAt(m_draft.object(element, resourcePlace), textIdPlace);
            const std::optional<size_t> slot = textSlot(materials, textId, textIdPlace);
            if (!slot) {
                m_draft.fail(textIdPlace, QStringLiteral("“%1”是文字模板“%2”用到的文本素材，但在 materials.texts 中不存在")
                                              .arg(utf8ToQString(textId), utf8ToQString(segment.materialId)));
            }
            m_contents.slotRefs.push_back(*slot);
        }
    }

    void convertContents()
    {
        std::vector<std::string_view> contents;
        contents.reserve(m_contents.slots.size());
        for (const ContentSlot &slot : m_contents.slots)
            contents.push_back(slot.content);
        std::vector<std::optional<QString>> converted = subtitle_texts(contents);
        m_contents.texts.reserve(m_contents.slots.size());
        for (size_t i = 0; i < m_contents.slots.size(); ++i)
            m_contents.texts.push_back(compatText(m_draft, m_contentPlaces[i], contents[i], std::move(converted[i])));
    }

    const JsonDocument &m_draft;
    std::vector<std::optional<ScopeMaterials>> m_materials; // by DraftScope::index
    std::vector<JsonPlace> m_contentPlaces;                // by slot, for messages
    SegmentContents m_contents;
};

} // namespace

SegmentContents segment_contents(const JsonDocument &draft, const TimelineSegments &timeline,
                                 const std::vector<TextSegment> &segments)
{
    return ContentPairing(draft, timeline).pair(segments);
}
