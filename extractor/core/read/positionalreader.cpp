/*
 * Reads a draft by pairing subtitle segments with text materials by position. The timings of
 * `tracks[1].segments` are read first, so a faulty time is reported before any text is parsed. All
 * text contents are then gathered and converted in one batch. read_by_position zips the two lists
 * into one-line cues and keeps the texts left over. positional_pairing_fault is a separate check
 * that only returns a message and leaves every other fault to the reader.
 */
#include "positionalreader.h"

#include "cuetext.h"
#include "json/draftjson.h"
#include "json/segmenttiming.h"
#include "jsontext.h"
#include "subtitletext.h"

#include <optional>
#include <string_view>

namespace {

std::vector<SubtitleTiming> readTimings(const JsonDocument &draft, simdjson::dom::object root)
{
    const JsonPlace tracksPlace = JsonPlace().member(draft_member::kTracks);
    const simdjson::dom::array tracks = draft.arrayAt(root, tracksPlace);
    // With fewer than two tracks, there is no `tracks[1]` to read.
    if (tracks.size() < 2)
        draft.fail(tracksPlace, QStringLiteral("少于两条轨道，找不到字幕轨道"));
    const JsonPlace trackPlace = tracksPlace.element(1);
    const JsonPlace segmentsPlace = trackPlace.member(draft_member::kSegments);
    const simdjson::dom::array segments
        = draft.arrayAt(draft.object(tracks.at(1).value(), trackPlace), segmentsPlace);

    std::vector<SubtitleTiming> timings;
    timings.reserve(segments.size());
    for (const simdjson::dom::element segment : segments) {
        // One timing is pushed for each segment, so the count so far is this segment's index.
        const JsonPlace segmentPlace = segmentsPlace.element(timings.size());
        const JsonPlace timerangePlace = segmentPlace.member(draft_member::kTargetTimerange);
        const simdjson::dom::object timerange = draft.objectAt(draft.object(segment, segmentPlace), timerangePlace);
        // Users find a faulty time by its subtitle's number.
        timings.push_back(read_timerange(draft, timerange, timerangePlace.ofSubtitle(timings.size() + 1), TimeLimit::Day));
    }
    return timings;
}

std::vector<QString> readTexts(const JsonDocument &draft, simdjson::dom::object root)
{
    const JsonPlace materialsPlace = JsonPlace().member(draft_member::kMaterials);
    const JsonPlace textsPlace = materialsPlace.member(draft_member::kTexts);
    const simdjson::dom::array texts = draft.arrayAt(draft.objectAt(root, materialsPlace), textsPlace);

    // Contents are collected first so that subtitle_texts receives them all at once and can share
    // them across threads.
    std::vector<std::string_view> contents;
    contents.reserve(texts.size());
    for (const simdjson::dom::element material : texts) {
        const JsonPlace materialPlace = textsPlace.element(contents.size());
        contents.push_back(draft.stringAt(draft.object(material, materialPlace), materialPlace.member(draft_member::kContent)));
    }

    std::vector<std::optional<QString>> subtitleTexts = subtitle_texts(contents);
    std::vector<QString> result;
    result.reserve(subtitleTexts.size());
    for (size_t i = 0; i < subtitleTexts.size(); ++i) {
        if (!subtitleTexts[i]) {
            // An empty problem means the content passed the size and tag limits but still yielded
            // no text, that is, no `font` element and no JSON `text`.
            const QString problem = content_problem(contents[i]);
            draft.fail(textsPlace.element(i).member(draft_member::kContent),
                       problem.isEmpty() ? QStringLiteral("里没有 font 元素，找不到字幕文字") : problem);
        }
        result.push_back(clean_subtitle_text(*subtitleTexts[i]));
    }
    return result;
}

} // namespace

QString positional_pairing_fault(const JsonDocument &draft)
{
    simdjson::dom::array tracks;
    simdjson::dom::object track;
    // A missing `tracks` or a non-object `tracks[1]` proves nothing about pairing; the positional
    // reader reports those faults itself.
    if (draft.root()[draft_member::kTracks].get(tracks) != simdjson::SUCCESS || tracks.at(1).get(track) != simdjson::SUCCESS)
        return QString();
    std::string_view type;
    // A track without a `type` string is not held against the draft; only a type that is present
    // and differs from "text" is.
    if (track[draft_member::kType].get(type) == simdjson::SUCCESS && type != "text")
        return QStringLiteral("第二条轨道（tracks[1]）的类型是“%1”，不是字幕轨道").arg(utf8ToQString(type));

    simdjson::dom::array segments;
    simdjson::dom::array texts;
    if (track[draft_member::kSegments].get(segments) != simdjson::SUCCESS
        || draft.root()[draft_member::kMaterials][draft_member::kTexts].get(texts) != simdjson::SUCCESS)
        return QString();
    auto material = texts.begin();
    size_t k = 0;
    // The walk stops at the end of the shorter array, and a pair where either id is missing is
    // skipped. For example, a mismatch at k = 2 reports "第 3 条字幕（tracks[1].segments[2]）".
    for (auto segment = segments.begin(); segment != segments.end() && material != texts.end();
         ++segment, ++material, ++k) {
        std::string_view materialId;
        std::string_view id;
        if ((*segment)[draft_member::kMaterialId].get(materialId) == simdjson::SUCCESS
            && (*material)[draft_member::kId].get(id) == simdjson::SUCCESS && materialId != id) {
            return QStringLiteral("第 %1 条字幕（tracks[1].segments[%2]）的 material_id 不是第 %1 个文本素材的 id")
                .arg(k + 1)
                .arg(k);
        }
    }
    return QString();
}

Subtitles read_by_position(const JsonDocument &draft)
{
    const simdjson::dom::object root = draft.object(draft.root(), JsonPlace());
    const std::vector<SubtitleTiming> timings = readTimings(draft, root);
    std::vector<QString> texts = readTexts(draft, root);
    // For example, 5 timings and 3 texts give a message that subtitle 4 has no text, of 5
    // subtitles and 3 materials.
    if (timings.size() > texts.size()) {
        throw FewerTextsThanSegments(draft.aboutFile(
            QStringLiteral("中第 %1 条字幕没有对应的文字：共有 %2 条字幕，但 materials.texts 只有 %3 个文本素材。")
                .arg(texts.size() + 1)
                .arg(timings.size())
                .arg(texts.size())));
    }
    Subtitles subtitles;
    subtitles.cues.reserve(timings.size());
    for (size_t i = 0; i < timings.size(); ++i) {
        // Built in place: a braced list of lines would be copied, its elements being const.
        Cue &cue = subtitles.cues.emplace_back(Cue {timings[i], {}});
        cue.lines.emplace_back().text = std::move(texts[i]);
    }
    // The texts past the last paired one are moved here. When both counts are equal, the range is
    // empty.
    subtitles.extraTexts.assign(std::make_move_iterator(texts.begin() + std::ptrdiff_t(timings.size())),
                                std::make_move_iterator(texts.end()));
    return subtitles;
}

Subtitles read_by_position(const JsonText &draft)
{
    // Wraps the raw JSON text as a document of the draft kind, then reads it the same way.
    return read_by_position(JsonDocument(draft, draft_kind()));
}
