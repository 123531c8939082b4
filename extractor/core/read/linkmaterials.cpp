/*
 * Pairs each text segment with the text materials it shows, and turns each distinct material
 * content into subtitle text only once. ContentPairing walks the segments in order. For each one
 * it indexes the materials of its draft scope on first need, resolves the segment's material id
 * either directly or through a text template's resources, and gives each material one ContentSlot
 * the first time the material is met. The slots of each segment are recorded through slotRefs and
 * firstRef. Once every segment is paired, convertContents hands all the contents to subtitle_texts
 * in one batch and checks the results. Any id that is missing or ambiguous ends the reading
 * through the draft's fail().
 */
#include "linkmaterials.h"

#include "json/draftjson.h"
#include "jsontext.h"
#include "materialindex.h"
#include "subtitletext.h"

#include <optional>

namespace {

// The text and template materials of one draft scope, read when its first segment asks.
struct ScopeMaterials
{
    JsonPlace textsPlace;
    JsonPlace templatesPlace;
    MaterialIndex texts;
    MaterialIndex templates;
    // Storing 1 + slot lets zero mean "not yet given a slot", so the vector can start out all
    // zeros.
    std::vector<uint32_t> slotOfText; // index in `materials.texts` → 1 + content slot, 0: none yet
};

// The text of a material's content: markup or JSON as the window reads them, or the content
// itself. JSON that has no text is refused rather than shown as subtitles.
template<typename Place>
QString compatText(const JsonDocument &draft, const Place &contentPlace, std::string_view content,
                   std::optional<QString> text)
{
    // A text that subtitle_texts produced is used as it is; only contents it left unconverted are
    // checked here.
    if (text)
        return std::move(*text);
    const QString problem = content_problem(content);
    if (!problem.isEmpty())
        draft.fail(contentPlace(), problem);
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    // Content that parses as a JSON object but yielded no text is refused. Anything else, such as
    // plain text, an array or broken JSON, is shown as written: "hello" returns "hello", while
    // {"styles":[]} fails.
    if (parser.parse(content.data(), content.size()).get(object) == simdjson::SUCCESS)
        draft.fail(contentPlace(), QStringLiteral("是 JSON，但没有文字（text 成员）"));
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
            // Subtitles are numbered from 1 in messages.
            addSlots(segments[segment], segment + 1);
        }
        // The closing entry lets end() of the last segment work like any other.
        m_contents.firstRef.push_back(m_contents.slotRefs.size());
        convertContents();
        return std::move(m_contents);
    }

private:
    ScopeMaterials &materialsOf(const DraftScope &scope)
    {
        // Filled on the first segment of each scope, so drafts whose segments are never paired
        // have no materials read.
        std::optional<ScopeMaterials> &materials = m_materials[scope.index];
        if (materials)
            return *materials;
        materials.emplace();
        const JsonPlace materialsPlace = scope.place.member(draft_member::kMaterials);
        // materials and materials.texts are required and report their own place; text_templates is
        // optional, and when it is missing or not an array the templates index stays empty.
        const simdjson::dom::object object = m_draft.objectAt(scope.object, materialsPlace);
        materials->textsPlace = materialsPlace.member(draft_member::kTexts);
        materials->texts = MaterialIndex(m_draft.arrayAt(object, materials->textsPlace));
        // One entry for each element of materials.texts, indexed by the element's position.
        materials->slotOfText.assign(materials->texts.arraySize(), 0);
        materials->templatesPlace = materialsPlace.member(draft_member::kTextTemplates);
        simdjson::dom::array templates;
        if (object[draft_member::kTextTemplates].get(templates) == simdjson::SUCCESS)
            materials->templates = MaterialIndex(templates);
        return *materials;
    }

    // The slot of the text material `id` among one draft's `materials`, for the subtitle at
    // `idPlace()`; none when `materials.texts` has no such material. Places are made only for a
    // message: a hundred thousand segments need none.
    template<typename Place>
    std::optional<size_t> textSlot(const DraftScope &scope, ScopeMaterials &materials, std::string_view id,
                                   const Place &idPlace)
    {
        return textSlot(scope, materials, materials.texts.find(id), id, idPlace);
    }

    // The same for the material `place` that `id` found, if any.
    template<typename Place>
    std::optional<size_t> textSlot(const DraftScope &scope, ScopeMaterials &materials,
                                   const MaterialIndex::Place *place, std::string_view id, const Place &idPlace)
    {
        if (!place)
            return std::nullopt;
        // An id shared by two materials is refused, naming both positions.
        if (place->repeated) {
            m_draft.fail(idPlace(),
                         QStringLiteral("“%1”在 materials.texts 中有多个文本素材（materials.texts[%2] 和 [%3]），"
                                        "无法确定是哪一个")
                             .arg(utf8ToQString(id))
                             .arg(place->first)
                             .arg(place->second));
        }
        // A reference, so that giving the material a slot below also records it for later
        // segments.
        uint32_t &slot = materials.slotOfText[place->first];
        if (slot == 0) {
            // Only objects have an id, so the material is one.
            const simdjson::dom::object material = place->material.get_object().value();
            ContentSlot content;
            content.material = place->material;
            // Both members in one walk over the material's many: the first of each name counts.
            bool haveContent = false;
            bool contentIsText = false;
            bool haveType = false;
            for (const simdjson::dom::key_value_pair member : material) {
                if (!haveContent && member.key == draft_member::kContent) {
                    haveContent = true;
                    // content.content is set only when the member is a string.
                    contentIsText = member.value.get(content.content) == simdjson::SUCCESS;
                } else if (!haveType && member.key == draft_member::kType) {
                    haveType = true;
                    std::string_view type;
                    content.speechCaption = member.value.get(type) == simdjson::SUCCESS && type == "subtitle";
                }
            }
            // stringAt reports a content member that is missing or not a string at the content's
            // own place, since the walk above found none usable.
            if (!contentIsText) { // for its message
                const JsonPlace materialPlace = materials.textsPlace.element(place->first);
                content.content = m_draft.stringAt(material, materialPlace.member(draft_member::kContent));
            }
            m_contents.slots.push_back(content);
            m_slotOrigins.push_back({scope.index, place->first});
            // Stored 1-based: the first material met becomes slots.size() == 1, which is returned
            // as slot 0.
            slot = uint32_t(m_contents.slots.size());
        }
        return slot - 1;
    }

    // The slots of the text materials behind `segment`: its own, or those its text template names.
    void addSlots(const TextSegment &segment, size_t subtitle)
    {
        const DraftScope &scope = *segment.scope;
        ScopeMaterials &materials = materialsOf(scope);
        // Built only when a message needs it.
        const auto idPlace = [&] {
            return scope.place.member(draft_member::kTracks)
                .element(segment.trackIndex)
                .member(draft_member::kSegments)
                .element(segment.segment)
                .member(draft_member::kMaterialId)
                .ofSubtitle(subtitle);
        };
        const MaterialIndex::Place *text = materials.texts.find(segment.materialId);
        // An id found in materials.texts is never looked up among the templates, so a text
        // material wins over a template with the same id.
        const MaterialIndex::Place *textTemplate = text ? nullptr : materials.templates.find(segment.materialId);
        if (!textTemplate) {
            const std::optional<size_t> slot = textSlot(scope, materials, text, segment.materialId, idPlace);
            // No slot means the id is in neither list; fail() ends the reading, so *slot below is
            // reached only when a slot was found.
            if (!slot) {
                m_draft.fail(idPlace(),
                             QStringLiteral("“%1”在 materials.texts 中没有对应的文本素材")
                                 .arg(utf8ToQString(segment.materialId)));
            }
            m_contents.slotRefs.push_back(*slot);
            return;
        }
        const JsonPlace templatePlace = materials.templatesPlace.element(textTemplate->first);
        const JsonPlace resourcesPlace = templatePlace.member(draft_member::kTextInfoResources);
        const simdjson::dom::object object = textTemplate->material.get_object().value();
        size_t index = 0;
        // Each resource adds one slot to the segment, in array order; a template with no resources
        // leaves the segment without slots.
        for (const simdjson::dom::element element : m_draft.arrayAt(object, resourcesPlace)) {
            const JsonPlace resourcePlace = resourcesPlace.element(index++);
            const JsonPlace textIdPlace = resourcePlace.member(draft_member::kTextMaterialId).ofSubtitle(subtitle);
            const std::string_view textId = m_draft.stringAt(m_draft.object(element, resourcePlace), textIdPlace);
            const std::optional<size_t> slot = textSlot(scope, materials, textId, [&] { return textIdPlace; });
            if (!slot) {
                m_draft.fail(textIdPlace, QStringLiteral("“%1”是文字模板“%2”用到的文本素材，但在 materials.texts 中不存在")
                                              .arg(utf8ToQString(textId), utf8ToQString(segment.materialId)));
            }
            m_contents.slotRefs.push_back(*slot);
        }
    }

    void convertContents()
    {
        // Views into the draft's bytes, one for each slot in slot order.
        std::vector<std::string_view> contents;
        contents.reserve(m_contents.slots.size());
        for (const ContentSlot &slot : m_contents.slots)
            contents.push_back(slot.content);
        // One result for each content, in the same order; nullopt marks a content that
        // subtitle_texts did not convert.
        std::vector<std::optional<QString>> converted = subtitle_texts(contents);
        m_contents.texts.reserve(m_contents.slots.size());
        for (size_t i = 0; i < m_contents.slots.size(); ++i) {
            const SlotOrigin origin = m_slotOrigins[i];
            const auto contentPlace = [&] {
                return m_materials[origin.scope]->textsPlace.element(origin.material).member(draft_member::kContent);
            };
            // Keeps `texts` parallel to `slots`.
            m_contents.texts.push_back(compatText(m_draft, contentPlace, contents[i], std::move(converted[i])));
        }
    }

    // Where a slot's material lies, to name its content in a message.
    struct SlotOrigin
    {
        size_t scope; // DraftScope::index
        uint32_t material; // in that scope's `materials.texts`
    };

    const JsonDocument &m_draft;
    // An empty optional until the first segment of that scope is paired.
    std::vector<std::optional<ScopeMaterials>> m_materials; // by DraftScope::index
    std::vector<SlotOrigin> m_slotOrigins; // by slot
    SegmentContents m_contents;
};

} // namespace

SegmentContents segment_contents(const JsonDocument &draft, const TimelineSegments &timeline,
                                 const std::vector<TextSegment> &segments)
{
    return ContentPairing(draft, timeline).pair(segments);
}
