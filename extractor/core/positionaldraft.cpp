/*
 * Reads a draft's subtitle timings from the segments of its second track and its texts from the
 * text materials, as two lists each kept in its own order. Every member is checked through the
 * JsonFile helper, which receives a description of where it stands so that a failure can name it.
 * The texts are converted together by subtitle_texts, and a content that yields no text fails the
 * whole read.
 */
#include "positionaldraft.h"

#include "draftfile.h"
#include "jsonfile.h"
#include "segmenttiming.h"
#include "subtitletext.h"

#include <optional>
#include <string_view>

PositionalDraft read_positional_draft(const QString &draftPath)
{
    const JsonFile file = draft_json_file(draftPath);
    simdjson::dom::parser parser;
    const simdjson::dom::object root = file.object(file.load(parser), QStringLiteral("顶层"));
    PositionalDraft draft;

    const QString tracksWhere = QStringLiteral("tracks");
    const simdjson::dom::array tracks = file.array(file.member(root, "tracks", tracksWhere), tracksWhere);
    // The subtitle track is taken to be the one at index 1, so fewer than two tracks cannot be
    // read.
    if (tracks.size() < 2)
        file.fail(tracksWhere, QStringLiteral("少于两条轨道，找不到字幕轨道"));
    const QString trackWhere = QStringLiteral("tracks[1]");
    const simdjson::dom::object subtitleTrack = file.object(tracks.at(1).value(), trackWhere);
    const QString segmentsWhere = QStringLiteral("tracks[1].segments");
    const simdjson::dom::array segments
        = file.array(file.member(subtitleTrack, "segments", segmentsWhere), segmentsWhere);

    draft.timings.reserve(segments.size());
    int segmentNumber = 0;
    // Captures segmentNumber by reference, so it names whichever segment the loop is on when it is
    // called. For the third segment, it names segments[2] and （第 3 条字幕）.
    const std::function<QString(const char *)> timeWhere = [&segmentNumber](const char *key) {
        return QStringLiteral("tracks[1].segments[%1].target_timerange.%2（第 %3 条字幕）")
            .arg(segmentNumber - 1)
            .arg(QLatin1String(key))
            .arg(segmentNumber);
    };
    for (const simdjson::dom::element segment : segments) {
        ++segmentNumber;
        // Returns a callable rather than a string, so the place text is only formatted if
        // something asks for it.
        const auto where = [segmentNumber](const char *member) {
            return [segmentNumber, member] {
                return QStringLiteral("tracks[1].segments[%1]%2").arg(segmentNumber - 1).arg(QLatin1String(member));
            };
        };
        const simdjson::dom::object timerange = file.object(
            file.member(file.object(segment, where("")), "target_timerange", where(".target_timerange")),
            where(".target_timerange"));
        // TimeLimit::Day is the bound applied to each time read here.
        draft.timings.push_back(read_timerange(file, timerange, timeWhere, TimeLimit::Day));
    }

    const QString materialsWhere = QStringLiteral("materials");
    const QString textsWhere = QStringLiteral("materials.texts");
    const simdjson::dom::array texts = file.array(
        file.member(file.object(file.member(root, "materials", materialsWhere), materialsWhere), "texts",
                    textsWhere),
        textsWhere);

    std::vector<std::string_view> contents;
    contents.reserve(texts.size());
    for (const simdjson::dom::element material : texts) {
        // Taken before the push_back, so it is the position of the material being read: the first
        // one is texts[0].
        const size_t index = contents.size();
        const auto where = [index](const char *member) {
            return [index, member] { return QStringLiteral("materials.texts[%1]%2").arg(index).arg(QLatin1String(member)); };
        };
        // The string_views point into the parser's buffers, so `parser` must outlive `contents`,
        // which both do until the function returns.
        contents.push_back(file.string(file.member(file.object(material, where("")), "content", where(".content")),
                                       where(".content")));
    }

    // One optional per content, in the same order; an empty one marks a content with no subtitle
    // text.
    std::vector<std::optional<QString>> subtitleTexts = subtitle_texts(contents);
    draft.texts.reserve(subtitleTexts.size());
    for (size_t i = 0; i < subtitleTexts.size(); ++i) {
        if (!subtitleTexts[i]) {
            const QString problem = content_problem(contents[i]);
            // An empty problem from content_problem falls back to saying that there is no font
            // element.
            file.fail(QStringLiteral("materials.texts[%1].content").arg(i),
                      problem.isEmpty() ? QStringLiteral("里没有 font 元素，找不到字幕文字") : problem);
        }
        // Moved out, since subtitleTexts is not read again.
        draft.texts.push_back(std::move(*subtitleTexts[i]));
    }
    return draft;
}
