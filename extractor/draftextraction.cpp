/*
 * Reads a draft's timeline file and writes the window's two files from it. readDraft parses the
 * file once. It turns each segment of the second track into an SRT time line through
 * TimelineReader, and each text material's content into subtitle text. Any mismatch throws with
 * the member's path. hq_srt writes "文本.txt" from every text first. Only then does it pair segments
 * with texts by position for "字幕.srt", and it returns the SRT entries it built.
 */
#include "draftextraction.h"

#include "extractionerror.h"
#include "jsonfile.h"
#include "outputfile.h"
#include "subtitletext.h"
#include "subtitletime.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <vector>

namespace {

// What the draft holds for the export, read in one pass before any output file is touched.
struct DraftSubtitles
{
    QStringList timeLines;          // one per subtitle segment, in timeline order
    std::vector<QString> texts;     // one per text material, in `materials.texts` order
};

// A timeline number as whole microseconds. Anything of a day or more is capped at one day: such a
// time is refused by get_time with the message users know, and capping keeps huge values (even
// past 64 bits) away from undefined conversions.
qint64 cappedMicroseconds(double value)
{
    // The double is compared before it is converted, so only values below the cap are cut. For
    // example, 2500000.9 becomes 2500000.
    return value >= double(kMicrosecondsPerDay) ? kMicrosecondsPerDay : qint64(std::trunc(value));
}

// Turns one segment's target_timerange into its SRT time line. m_segmentNumber counts from 1 and
// only shapes the places named in messages.
class TimelineReader
{
public:
    TimelineReader(const JsonFile &file, int segmentNumber, simdjson::dom::object timerange)
        : m_file(file)
        , m_segmentNumber(segmentNumber)
        , m_timerange(timerange)
    {
    }

    // The end is `start + duration` added first and cut to a whole number afterwards, as the
    // editor's own fractional values demand; whole numbers are added exactly.
    QString timeLine() const
    {
        const simdjson::dom::element start = number("start");
        const simdjson::dom::element duration = number("duration");
        qint64 startTime = 0;
        qint64 endTime = 0;
        // If either value is fractional, both are added as doubles. Start 1000000.5 with duration
        // 999999.5 gives end 2000000, where cutting each first would give 1999999.
        if (start.is_double() || duration.is_double()) {
            const double startValue = start.get_double().value();
            startTime = cappedMicroseconds(startValue);
            endTime = cappedMicroseconds(startValue + duration.get_double().value());
        } else {
            // Whole values stay integers. Each is capped at one day before they are added, so the
            // sum stays far from overflow before qMin caps it.
            startTime = cappedWhole(start);
            endTime = qMin(startTime + cappedWhole(duration), kMicrosecondsPerDay);
        }
        return format_time(startTime, endTime);
    }

private:
    QString where(const char *key) const
    {
        // The place gives the zero-based index as the JSON has it and the one-based number users
        // see. The first segment reads "segments[0]…（第 1 条字幕）".
        return QStringLiteral("tracks[1].segments[%1].target_timerange.%2（第 %3 条字幕）")
            .arg(m_segmentNumber - 1)
            .arg(QLatin1String(key))
            .arg(m_segmentNumber);
    }

    simdjson::dom::element number(const char *key) const
    {
        const simdjson::dom::element value = m_file.member(m_timerange, key, [&] { return where(key); });
        // fail never returns, so a value that gets past both checks is a number that is not
        // negative.
        if (!value.is_number())
            m_file.fail(where(key), QStringLiteral("不是数字"));
        if (value.get_double().value() < 0)
            m_file.fail(where(key), QStringLiteral("是负数"));
        return value;
    }

    static qint64 cappedWhole(simdjson::dom::element value)
    {
        // An unsigned value beyond the int64 range is far past a day. It takes the cap at once
        // instead of going through get_int64.
        if (value.is_uint64() && !value.is_int64())
            return kMicrosecondsPerDay;
        return qMin<qint64>(value.get_int64().value(), kMicrosecondsPerDay);
    }

    const JsonFile &m_file;
    int m_segmentNumber;
    simdjson::dom::object m_timerange;
};

// Walks root.tracks[1].segments and root.materials.texts through the JsonFile accessors. A missing
// or mistyped member throws with its path before any output file is opened.
DraftSubtitles readDraft(const QString &draftPath)
{
    // The hint is added to the message only when the file cannot be parsed at all.
    const JsonFile file(draftPath, QStringLiteral("草稿文件"),
                        QStringLiteral("较新版本的剪映可能会加密保存草稿，这样的草稿无法读取"));
    // The parser owns the parsed document. root and every element, object, array and string_view
    // taken from it are usable only while the parser lives, which is until this function returns.
    simdjson::dom::parser parser;
    const simdjson::dom::object root = file.object(file.load(parser), QStringLiteral("顶层"));
    DraftSubtitles draft;

    const QString tracksWhere = QStringLiteral("tracks");
    const simdjson::dom::array tracks = file.array(file.member(root, "tracks", tracksWhere), tracksWhere);
    // The subtitle track is taken by position alone: the second track, whatever it holds.
    if (tracks.size() < 2)
        file.fail(tracksWhere, QStringLiteral("少于两条轨道，找不到字幕轨道"));
    const QString trackWhere = QStringLiteral("tracks[1]");
    const simdjson::dom::object subtitleTrack = file.object(tracks.at(1).value(), trackWhere);
    const QString segmentsWhere = QStringLiteral("tracks[1].segments");
    const simdjson::dom::array segments
        = file.array(file.member(subtitleTrack, "segments", segmentsWhere), segmentsWhere);

    draft.timeLines.reserve(int(segments.size()));
    int segmentNumber = 0;
    for (const simdjson::dom::element segment : segments) {
        ++segmentNumber;
        // Builds the place for a member of this segment. For the third segment,
        // ".target_timerange" gives "tracks[1].segments[2].target_timerange".
        const auto where = [segmentNumber](const char *member) {
            return [segmentNumber, member] {
                return QStringLiteral("tracks[1].segments[%1]%2").arg(segmentNumber - 1).arg(QLatin1String(member));
            };
        };
        const simdjson::dom::object timerange = file.object(
            file.member(file.object(segment, where("")), "target_timerange", where(".target_timerange")),
            where(".target_timerange"));
        draft.timeLines.append(TimelineReader(file, segmentNumber, timerange).timeLine());
    }

    const QString materialsWhere = QStringLiteral("materials");
    const QString textsWhere = QStringLiteral("materials.texts");
    const simdjson::dom::array texts = file.array(
        file.member(file.object(file.member(root, "materials", materialsWhere), materialsWhere), "texts",
                    textsWhere),
        textsWhere);

    // These string_views point into the parser's buffer. They are turned into QStrings by
    // subtitle_texts below, before the parser goes away.
    std::vector<std::string_view> contents;
    contents.reserve(texts.size());
    for (const simdjson::dom::element material : texts) {
        // Taken before push_back, so it is this material's zero-based position in materials.texts.
        const size_t index = contents.size();
        const auto where = [index](const char *member) {
            return [index, member] { return QStringLiteral("materials.texts[%1]%2").arg(index).arg(QLatin1String(member)); };
        };
        contents.push_back(file.string(file.member(file.object(material, where("")), "content", where(".content")),
                                       where(".content")));
    }

    // One entry per content. An entry without a value fails with that material's index, so
    // draft.texts only ever receives texts that were found.
    std::vector<std::optional<QString>> subtitleTexts = subtitle_texts(contents);
    draft.texts.reserve(subtitleTexts.size());
    for (size_t i = 0; i < subtitleTexts.size(); ++i) {
        if (!subtitleTexts[i])
            file.fail(QStringLiteral("materials.texts[%1].content").arg(i), QStringLiteral("里没有 font 元素，找不到字幕文字"));
        draft.texts.push_back(std::move(*subtitleTexts[i]));
    }
    return draft;
}

QString outputPath(const QString &outputDir, const QString &fileName)
{
    // An empty output folder leaves the bare file name, which is relative to the working
    // directory.
    return outputDir.isEmpty() ? fileName : QDir(outputDir).filePath(fileName);
}

} // namespace

QString missing_draft_folder_message(const QString &json_path)
{
    return QStringLiteral("草稿文件夹“%1”不存在").arg(QDir::toNativeSeparators(json_path));
}

QString draft_file_name()
{
    return QStringLiteral("draft_content.json");
}

std::optional<QStringList> hq_srt(const QString &json_path, const QString &output_dir)
{
    // An empty or missing folder path gives nullopt, not an exception.
    if (json_path.isEmpty() || !QFileInfo::exists(json_path))
        return std::nullopt;

    const QString draftPath = QDir(json_path).filePath(draft_file_name());
    const DraftSubtitles draft = readDraft(draftPath);

    // "文本.txt" is written from every text before the counts are compared. It is therefore on disk
    // even when "字幕.srt" is refused, as that message says.
    QByteArray textFile;
    for (const QString &text : draft.texts) {
        textFile += text.toUtf8();
        textFile += '\n';
    }
    write_text_file(outputPath(output_dir, text_file_name()), textFile);
    textFile = QByteArray();

    const int segmentCount = draft.timeLines.size();
    // More segments than texts would read past draft.texts, so this is refused. With fewer
    // segments, the extra texts only stay out of the SRT. With 5 segments and 3 texts, the message
    // names subtitle 4.
    if (size_t(segmentCount) > draft.texts.size()) {
        throw ExtractionError(QStringLiteral("草稿文件“%1”中第 %2 条字幕没有对应的文字：共有 %3 条字幕，"
                                             "但 materials.texts 只有 %4 个文本素材。“文本.txt”已写好，“字幕.srt”未改动")
                                  .arg(QDir::toNativeSeparators(draftPath))
                                  .arg(draft.texts.size() + 1)
                                  .arg(segmentCount)
                                  .arg(draft.texts.size()));
    }

    QStringList entries;
    entries.reserve(segmentCount);
    QByteArray subtitleFile;
    for (int i = 0; i < segmentCount; ++i) {
        // Each entry is built once as a QString. It goes into the file as UTF-8 and is also kept
        // for the caller, so both hold the same text.
        QString entry = QString::number(i + 1);
        entry += QLatin1Char('\n');
        entry += draft.timeLines.at(i);
        entry += QLatin1Char('\n');
        entry += draft.texts[size_t(i)];
        entry += QLatin1String("\n\n");
        subtitleFile += entry.toUtf8();
        entries.append(std::move(entry));
    }
    write_text_file(outputPath(output_dir, subtitle_file_name()), subtitleFile);
    return entries;
}
