/*
 * Parses a draft's timeline file once and chooses how subtitles are paired: by links when asked,
 * or when the file's place or contents rule out position, else by position. Canvas and frame rate
 * are read afterwards, falling back to Subtitles() defaults when missing or out of range.
 * timeline_file_at accepts a draft folder or a file inside one.
 */
#include "draftreader.h"

#include "extractionerror.h"
#include "json/draftjson.h"
#include "jsontext.h"
#include "linkscopes.h"
#include "positionalreader.h"

#include <QFileInfo>

namespace {

// Why the window's rules cannot read this draft, or an empty text when they can.
QString whyReadByLinks(const TimelineFile &timeline, const JsonDocument &document)
{
    // Any place other than draft_content.json at the top forces links; the returned text tells the
    // user why.
    switch (timeline.place) {
    case TimelineFile::Place::Info:
        // The only file before draft_info.json is draft_content.json.
        if (!timeline.encrypted.isEmpty())
            return QStringLiteral("草稿文件夹中的 %1 已加密，读的是 %2（较新版本的剪映这样保存）")
                .arg(draft_file_name(), draft_info_file_name());
        return QStringLiteral("草稿文件夹中没有 %1，只有 %2（macOS 版和较新版本的剪映这样保存）")
            .arg(draft_file_name(), draft_info_file_name());
    case TimelineFile::Place::Timelines:
        return QStringLiteral("草稿文件夹中没有可读的 %1，时间线在 Timelines 文件夹中（较新版本的剪映这样保存）")
            .arg(draft_file_name());
    case TimelineFile::Place::Content:
        break;
    }
    // A compound clip fault is reported ahead of a pairing fault; both empty means position can be
    // used.
    const QString fault = compound_clip_fault(document);
    return fault.isEmpty() ? positional_pairing_fault(document) : fault;
}

double frameRateOf(const JsonDocument &document)
{
    double fps = 0;
    // A missing or non-numeric fps fails get_double; the negated range test also refuses NaN.
    if (document.root()[draft_member::kFps].get_double().get(fps) != simdjson::SUCCESS || !(fps >= 1 && fps <= 1000))
        return Subtitles().fps;
    return fps;
}

QSize canvasOf(const JsonDocument &document)
{
    double width = 0;
    double height = 0;
    const auto canvas = document.root()[draft_member::kCanvasConfig];
    // Each side must lie in 16…16384: 1920×1080 passes, while 8×8 falls back to the default
    // canvas.
    if (canvas[draft_member::kWidth].get_double().get(width) != simdjson::SUCCESS
        || canvas[draft_member::kHeight].get_double().get(height) != simdjson::SUCCESS || !(width >= 16 && height >= 16)
        || width > 16384 || height > 16384)
        return Subtitles().canvas;
    return QSize(int(width), int(height));
}

} // namespace

ReadDraft read_draft(const TimelineFile &timeline, const DraftReading &reading)
{
    // The file's bytes go once parsed: the parsed draft holds its own copy of every text, and the
    // peak memory of a large draft is the bytes and the parse together.
    const JsonDocument document(JsonText::read(timeline.path, draft_kind().name), draft_kind());
    ReadDraft read;
    if (!reading.byLinks)
        read.readByLinks = whyReadByLinks(timeline, document);
    // Links are used when asked for, or when whyReadByLinks found a reason.
    read.subtitles = reading.byLinks || !read.readByLinks.isEmpty() ? read_by_links(document, reading.links)
                                                                    : read_by_position(document);
    read.subtitles.canvas = canvasOf(document);
    read.subtitles.fps = frameRateOf(document);
    return read;
}

TimelineFile timeline_file_at(const QString &path)
{
    if (!draft_folder_exists(path))
        throw ExtractionError(missing_draft_folder_message(path));
    const QFileInfo info(path);
    // A file path is replaced by the absolute path of its folder.
    return timeline_file_of(info.isFile() ? info.absolutePath() : path);
}

bool draft_folder_exists(const QString &draftFolder)
{
    return !draftFolder.isEmpty() && QFileInfo::exists(draftFolder);
}
