#include "compatdraft.h"

#include "draftextraction.h"
#include "draftfile.h"
#include "extractionerror.h"
#include "jsonfile.h"
#include "segmenttiming.h"
#include "subtitletext.h"

#include <QDir>
#include <QFileInfo>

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

QString segmentWhere(const TextSegment &segment)
{
    return QStringLiteral("tracks[%1].segments[%2]").arg(segment.track).arg(segment.segment);
}

bool isTextTrack(simdjson::dom::object track)
{
    std::string_view type;
    return track.at_key("type").get(type) == simdjson::SUCCESS && type == "text";
}

std::vector<TextSegment> readTextSegments(const JsonFile &file, simdjson::dom::object root)
{
    const QString tracksWhere = QStringLiteral("tracks");
    const simdjson::dom::array tracks = file.array(file.member(root, "tracks", tracksWhere), tracksWhere);

    std::vector<TextSegment> segments;
    size_t trackIndex = 0;
    for (const simdjson::dom::element trackElement : tracks) {
        const size_t t = trackIndex++;
        const simdjson::dom::object track = file.object(trackElement, [t] { return QStringLiteral("tracks[%1]").arg(t); });
        if (!isTextTrack(track))
            continue;
        const auto segmentsWhere = [t] { return QStringLiteral("tracks[%1].segments").arg(t); };
        const simdjson::dom::array trackSegments
            = file.array(file.member(track, "segments", segmentsWhere), segmentsWhere);

        size_t s = 0;
        const std::function<QString(const char *)> timeWhere = [t, &s](const char *key) {
            return QStringLiteral("tracks[%1].segments[%2].target_timerange.%3").arg(t).arg(s).arg(QLatin1String(key));
        };
        for (const simdjson::dom::element segmentElement : trackSegments) {
            const auto where = [t, s](const char *member) {
                return [t, s, member] { return QStringLiteral("tracks[%1].segments[%2]%3").arg(t).arg(s).arg(QLatin1String(member)); };
            };
            const simdjson::dom::object segment = file.object(segmentElement, where(""));
            TextSegment text;
            text.track = t;
            text.segment = s;
            text.materialId = file.string(file.member(segment, "material_id", where(".material_id")), where(".material_id"));
            const simdjson::dom::object timerange = file.object(
                file.member(segment, "target_timerange", where(".target_timerange")), where(".target_timerange"));
            text.time = read_timerange(file, timerange, timeWhere, TimeLimit::LongDrafts);
            segments.push_back(text);
            ++s;
        }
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
        if (material.at_key("id").get(id) != simdjson::SUCCESS)
            continue;
        const auto [place, added] = places.try_emplace(id, MaterialPlace{i, material, std::nullopt});
        if (!added && !place->second.second)
            place->second.second = i;
    }
    return places;
}

// The text of a material's content: markup or JSON as the window reads them, or the content
// itself. JSON that has no text is refused rather than shown as subtitles.
QString compatText(const JsonFile &file, size_t material, std::string_view content, std::optional<QString> text)
{
    if (text)
        return std::move(*text);
    const QString problem = content_problem(content);
    if (!problem.isEmpty())
        file.fail(QStringLiteral("materials.texts[%1].content").arg(material), problem);
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(content.data(), content.size()).get(object) == simdjson::SUCCESS)
        file.fail(QStringLiteral("materials.texts[%1].content").arg(material), QStringLiteral("是 JSON，但没有文字（text 成员）"));
    return utf8ToQString(content);
}

} // namespace

QString draft_info_file_name()
{
    return QStringLiteral("draft_info.json");
}

QString compat_draft_path(const QString &draftFolder)
{
    const QDir folder(draftFolder);
    const QString content = folder.filePath(draft_file_name());
    if (QFileInfo::exists(content))
        return content;
    const QString info = folder.filePath(draft_info_file_name());
    if (QFileInfo::exists(info))
        return info;
    throw ExtractionError(QStringLiteral("草稿文件夹“%1”中既没有 %2，也没有 %3")
                              .arg(QDir::toNativeSeparators(draftFolder), draft_file_name(), draft_info_file_name()));
}

std::vector<SubtitleEntry> read_compat_draft(const QString &draftPath)
{
    const JsonFile file = draft_json_file(draftPath);
    simdjson::dom::parser parser;
    const simdjson::dom::object root = file.object(file.load(parser), QStringLiteral("顶层"));

    std::vector<TextSegment> segments = readTextSegments(file, root);
    if (segments.empty())
        return {};
    std::stable_sort(segments.begin(), segments.end(),
                     [](const TextSegment &a, const TextSegment &b) { return a.time.start < b.time.start; });

    const QString materialsWhere = QStringLiteral("materials");
    const QString textsWhere = QStringLiteral("materials.texts");
    const simdjson::dom::array texts = file.array(
        file.member(file.object(file.member(root, "materials", materialsWhere), materialsWhere), "texts", textsWhere),
        textsWhere);
    const std::unordered_map<std::string_view, MaterialPlace> places = materialsById(texts);

    // Each material's content is converted once, however many segments show it.
    std::vector<size_t> contentOfEntry;
    contentOfEntry.reserve(segments.size());
    std::unordered_map<size_t, size_t> contentOfMaterial;
    std::vector<size_t> materials;
    std::vector<std::string_view> contents;
    for (size_t entry = 0; entry < segments.size(); ++entry) {
        const TextSegment &segment = segments[entry];
        const auto place = places.find(segment.materialId);
        if (place == places.end() || place->second.second) {
            const QString where = QStringLiteral("%1.material_id（第 %2 条字幕）").arg(segmentWhere(segment)).arg(entry + 1);
            const QString id = utf8ToQString(segment.materialId);
            if (place == places.end())
                file.fail(where, QStringLiteral("“%1”在 materials.texts 中没有对应的文本素材").arg(id));
            file.fail(where, QStringLiteral("“%1”在 materials.texts 中有多个文本素材（materials.texts[%2] 和 [%3]），"
                                            "无法确定是哪一个")
                                 .arg(id)
                                 .arg(place->second.first)
                                 .arg(*place->second.second));
        }
        const size_t material = place->second.first;
        const auto [known, added] = contentOfMaterial.try_emplace(material, contents.size());
        if (added) {
            const auto contentWhere = [material] { return QStringLiteral("materials.texts[%1].content").arg(material); };
            // Only objects have an id, so the material is one.
            const simdjson::dom::object object = place->second.material.get_object().value();
            contents.push_back(file.string(file.member(object, "content", contentWhere), contentWhere));
            materials.push_back(material);
        }
        contentOfEntry.push_back(known->second);
    }

    std::vector<std::optional<QString>> converted = subtitle_texts(contents);
    std::vector<QString> subtitleTexts;
    subtitleTexts.reserve(contents.size());
    for (size_t i = 0; i < contents.size(); ++i)
        subtitleTexts.push_back(compatText(file, materials[i], contents[i], std::move(converted[i])));

    std::vector<SubtitleEntry> entries;
    entries.reserve(segments.size());
    for (size_t entry = 0; entry < segments.size(); ++entry)
        entries.push_back({segments[entry].time, subtitleTexts[contentOfEntry[entry]]});
    return entries;
}
