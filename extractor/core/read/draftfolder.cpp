#include "draftfolder.h"

#include "extractionerror.h"
#include "fileproblem.h"
#include "json/jsondocument.h"
#include "jsontext.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString timelinesFolderName()
{
    return QStringLiteral("Timelines");
}

QString projectFileName()
{
    return QStringLiteral("project.json");
}

// The first of draft_content.json and draft_info.json inside `folder` that is not encrypted, or an
// empty text; the encrypted ones passed over join `timeline.encrypted`.
QString timelineFileIn(const QDir &folder, TimelineFile &timeline, TimelineFile::Place content, TimelineFile::Place info)
{
    for (const auto &[name, place] : {std::pair{draft_file_name(), content}, std::pair{draft_info_file_name(), info}}) {
        const QString path = folder.filePath(name);
        if (!QFileInfo::exists(path))
            continue;
        if (file_looks_encrypted(path)) {
            timeline.encrypted.append(path);
            continue;
        }
        timeline.place = place;
        return path;
    }
    return QString();
}

// What to tell the user when every timeline file of a draft is encrypted: there is no way to read
// them, but there are ways to the subtitles.
QString allEncryptedMessage(const QStringList &encrypted)
{
    QStringList shown;
    for (const QString &path : encrypted)
        shown.append(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path)));
    return QStringLiteral("草稿文件%1已被较新版本的剪映加密，无法读取（剪映 6.0 起会加密草稿）。"
                          "可以在剪映中直接导出字幕，或用 6.0 之前的剪映打开这个草稿，或改用 CapCut（它保存的草稿不加密）")
        .arg(shown.join(QStringLiteral("、")));
}

// A timeline id becomes a folder name, so only what the editor writes is taken (its ids are
// UUIDs): a `..` or a slash from a damaged or hostile project.json must not lead elsewhere.
bool isPlainId(std::string_view id)
{
    constexpr size_t kLongestId = 128;
    if (id.empty() || id.size() > kLongestId)
        return false;
    for (const char c : id) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

// The folder of the main timeline that Timelines/project.json names.
QString mainTimelineFolder(const QDir &timelines)
{
    const JsonKind kind{QStringLiteral("时间线列表"), QString(), QString()};
    const JsonDocument project(JsonText::read(timelines.filePath(projectFileName()), kind.name), kind);
    const JsonPlace idPlace = JsonPlace().member("main_timeline_id");
    const std::string_view id = project.stringAt(project.object(project.root(), JsonPlace()), idPlace);
    if (!isPlainId(id))
        project.fail(idPlace, QStringLiteral("“%1”不是有效的时间线 id").arg(utf8ToQString(id)));
    return timelines.filePath(utf8ToQString(id));
}

} // namespace

QString draft_file_name()
{
    return QStringLiteral("draft_content.json");
}

QString draft_info_file_name()
{
    return QStringLiteral("draft_info.json");
}

TimelineFile timeline_file_of(const QString &draftFolder)
{
    // Without these, every file inside would look missing.
    const QFileInfo folderInfo(draftFolder);
    if (folderInfo.isDir() && !(folderInfo.isReadable() && folderInfo.isExecutable()))
        throw ExtractionError(QStringLiteral("无法读取草稿文件夹“%1”：没有权限").arg(QDir::toNativeSeparators(draftFolder)));
    const QDir folder(draftFolder);
    TimelineFile timeline;
    timeline.path = timelineFileIn(folder, timeline, TimelineFile::Place::Content, TimelineFile::Place::Info);
    if (!timeline.path.isEmpty())
        return timeline;

    const QDir timelines(folder.filePath(timelinesFolderName()));
    if (!QFileInfo::exists(timelines.filePath(projectFileName()))) {
        if (!timeline.encrypted.isEmpty())
            throw ExtractionError(allEncryptedMessage(timeline.encrypted));
        // Told as the window always told it, with where else the editors keep a timeline.
        throw ExtractionError(QStringLiteral("无法打开草稿文件“%1”：不存在；草稿文件夹中也没有 %2 和 %3")
                                  .arg(QDir::toNativeSeparators(folder.filePath(draft_file_name())), draft_info_file_name(),
                                       QDir::toNativeSeparators(timelinesFolderName() + QLatin1Char('/') + projectFileName())));
    }
    const QString mainFolder = mainTimelineFolder(timelines);
    timeline.path = timelineFileIn(QDir(mainFolder), timeline, TimelineFile::Place::Timelines, TimelineFile::Place::Timelines);
    if (!timeline.path.isEmpty())
        return timeline;
    if (!timeline.encrypted.isEmpty())
        throw ExtractionError(allEncryptedMessage(timeline.encrypted));
    throw ExtractionError(QStringLiteral("时间线列表“%1”指定的主时间线文件夹“%2”中既没有 %3，也没有 %4")
                              .arg(QDir::toNativeSeparators(timelines.filePath(projectFileName())),
                                   QDir::toNativeSeparators(mainFolder), draft_file_name(), draft_info_file_name()));
}

QString missing_draft_folder_message(const QString &folder)
{
    return QStringLiteral("草稿文件夹“%1”%2").arg(QDir::toNativeSeparators(folder), missing_path_problem(folder));
}
