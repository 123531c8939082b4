/*
 * Helpers that build editor drafts as JSON text, write and read test files, and check what a
 * failed export or a user message left behind. The draft builders nest: segmentJson and
 * materialJson give the pieces, trackJson wraps segments, and draftOf or draftJson assemble the
 * whole document, with jsonString escaping every text. WorkingFolder switches the process's
 * working folder for its lifetime, and most file helpers stop the test program with qFatal instead
 * of returning an error.
 */
#include "testsupport.h"

#include "extractionerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTest>

#include <utility>

namespace testsupport {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened ends the whole test program, so callers never see a partial
    // result.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, so a half-written draft never reaches a test.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeOldOutputs(const QString &folder)
{
    // An empty `folder` gives QDir its current folder, so the files land in the working folder.
    writeFile(QDir(folder).filePath(QStringLiteral("文本.txt")), kOldText);
    writeFile(QDir(folder).filePath(QStringLiteral("字幕.srt")), kOldSubtitles);
}

bool oldOutputsKept(const QString &folder)
{
    bool kept = true;
    // Both files are checked even after the first one differs, so the log names every changed
    // file.
    for (const auto &[name, old] : {std::pair{QStringLiteral("文本.txt"), kOldText},
                                    std::pair{QStringLiteral("字幕.srt"), kOldSubtitles}}) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // An unreadable or missing file is compared as "(unreadable)", which never equals the old
        // bytes, so it counts as changed.
        const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        if (now != old) {
            qWarning("%s changed: now \"%s\"", qPrintable(path), now.left(200).constData());
            kept = false;
        }
    }
    return kept;
}

QString failureOf(const std::function<void()> &action)
{
    // Only ExtractionError is caught; any other exception passes on to the test.
    try {
        action();
    } catch (const ExtractionError &error) {
        return error.message();
    }
    return QString();
}

QStringList englishWordsIn(QString message, const QStringList &paths)
{
    for (const QString &path : paths) {
        // Paths are removed with both separators before the member names, so the words inside a
        // path are never reported. Example: "cannot read draft_content.json" loses "draft_content"
        // and "json", leaving ["cannot", "read"].
        message.remove(QDir::toNativeSeparators(path), Qt::CaseInsensitive);
        message.remove(QDir::fromNativeSeparators(path), Qt::CaseInsensitive);
    }
    message.remove(QStringLiteral("vellora-cli"));
    static const QRegularExpression members(QStringLiteral(
        "\\b(tracks|segments|target_timerange|start|duration|materials|texts|content|material_id|id|type|"
        "draft_content|draft_info|json|JSON|UTF|font|text|all_draft_store|draft_fold_path|srt|vtt|txt|"
        "Timelines|project|main_timeline_id|drafts|draft|text_templates|text_info_resources|text_material_id|speed|"
        "source_timerange)\\b"));
    message.remove(members);
    QStringList words;
    // Single letters are ignored; only runs of two or more ASCII letters count as words.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).globalMatch(message);
    while (it.hasNext())
        words << it.next().captured();
    return words;
}

QString realDraftsFolder()
{
    const QString override = qEnvironmentVariable("VELLORA_REALWORLD");
    const QString folder = override.isEmpty() ? QStringLiteral(VELLORA_REALWORLD_DIR) : override;
    // The environment variable wins over the built-in folder, and an empty result means the folder
    // is not there.
    return QFileInfo(folder).isDir() ? QDir(folder).absolutePath() : QString();
}

QByteArray fontMarkup(const QByteArray &text)
{
    return R"(<font id="" path="C:/fonts/zh-hans.ttf"><color=(1.000000, 1.000000, 1.000000, 1.000000)><size=8.000000>)"
        + text + "</size></color></font>";
}

QByteArray jsonString(const QByteArray &text)
{
    // QJsonDocument escapes what JSON needs; an array is the smallest document holding a string.
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(text)}).toJson(QJsonDocument::Compact);
    // Compact output of ["x"] is `["x"]`; dropping the first and last byte leaves the quoted,
    // escaped string.
    return array.mid(1, array.size() - 2);
}

QByteArray draftJson(const std::vector<Segment> &segments, const QList<QByteArray> &contents)
{
    QByteArray json = R"({"canvas_config":{"height":1080,"width":1920},"materials":{"videos":[],"texts":[)";
    for (int i = 0; i < contents.size(); ++i) {
        // Materials get the ids T0, T1, …, and segment i names T<i>, so segments and contents are
        // paired by index.
        json += (i ? "," : "") + QByteArray(R"({"id":"T)") + QByteArray::number(i)
            + R"(","type":"subtitle","content":)" + jsonString(contents[i]) + "}";
    }
    json += R"(]},"tracks":[{"type":"video","segments":[]},{"type":"text","segments":[)";
    for (size_t i = 0; i < segments.size(); ++i) {
        json += (i ? "," : "") + QByteArray(R"({"material_id":"T)") + QByteArray::number(qulonglong(i))
            + R"(","target_timerange":{"start":)" + segments[i].start + R"(,"duration":)" + segments[i].duration
            + "}}";
    }
    json += "]}]}";
    return json;
}

QByteArray twoSubtitleDraft()
{
    return draftJson({{"0", "2500000"}, {"3000000", "1000000"}}, {fontMarkup("你好"), fontMarkup("猫 &amp; 狗")});
}

QByteArray numberedDraft(int count, const QByteArray &word, qint64 step, qint64 duration)
{
    std::vector<Segment> segments;
    QList<QByteArray> contents;
    for (int i = 0; i < count; ++i) {
        // With the defaults and count 3, segments start at 0, 1000000 and 2000000 µs and read
        // "<word>1", "<word>2" and "<word>3".
        segments.push_back({QByteArray::number(i * step), QByteArray::number(duration)});
        contents << fontMarkup(word + QByteArray::number(i + 1));
    }
    return draftJson(segments, contents);
}

QByteArray segmentJson(const QByteArray &materialId, const QByteArray &start, const QByteArray &duration)
{
    // Only the material id is escaped; start and duration go in as raw JSON number text.
    return R"({"material_id":)" + jsonString(materialId) + R"(,"target_timerange":{"start":)" + start
        + R"(,"duration":)" + duration + "}}";
}

QByteArray trackJson(const QByteArray &type, const QList<QByteArray> &segments)
{
    return R"({"type":")" + type + R"(","segments":[)" + segments.join(',') + "]}";
}

QByteArray materialJson(const QByteArray &id, const QByteArray &content)
{
    return R"({"id":)" + jsonString(id) + R"(,"type":"subtitle","content":)" + jsonString(content) + "}";
}

QByteArray draftOf(const QList<QByteArray> &tracks, const QList<QByteArray> &materials)
{
    return R"({"materials":{"videos":[],"texts":[)" + materials.join(',') + R"(]},"tracks":[)" + tracks.join(',')
        + "]}";
}

QByteArray indexJson(const QList<IndexEntry> &entries)
{
    QByteArray json = R"({"all_draft_store":[)";
    for (int i = 0; i < entries.size(); ++i) {
        const IndexEntry &entry = entries[i];
        json += (i ? "," : "") + QByteArray(R"({"draft_cover":"","draft_fold_path":)")
            + jsonString(entry.folder.toUtf8());
        // A null name leaves the member out, while an empty non-null name writes "draft_name":"".
        if (!entry.name.isNull())
            json += R"(,"draft_name":)" + jsonString(entry.name);
        if (!entry.modified.isNull())
            json += R"(,"tm_draft_modified":)" + entry.modified;
        json += "}";
    }
    return json + R"(],"draft_ids":1,"root_path":"x"})";
}

WorkingFolder::WorkingFolder()
    : m_previous(QDir::currentPath())
{
    // The steps short-circuit, so the working folder is switched only when the subfolder was made.
    // m_previous is taken first, so the destructor can restore it.
    m_valid = m_root.isValid() && QDir(m_root.path()).mkdir(QStringLiteral("工作 文件夹")) && QDir::setCurrent(work());
}

WorkingFolder::~WorkingFolder()
{
    // The body runs before m_root is destroyed, so the process leaves the temporary folder before
    // that folder is removed.
    QDir::setCurrent(m_previous);
}

QStringList choiceLines(const ChoiceTexts &texts)
{
    const auto word = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    return {QStringLiteral("formats=") + texts.formats.join(QLatin1Char(',')),
            QStringLiteral("reading=") + (texts.byLinks ? QStringLiteral("links") : QStringLiteral("position")),
            QStringLiteral("tracks=") + texts.tracks.join(QLatin1Char(',')),
            QStringLiteral("bilingual=") + texts.bilingual.join(QLatin1Char(';')),
            QStringLiteral("split_tracks=") + word(texts.splitTracks),
            QStringLiteral("offset=") + texts.offset,
            QStringLiteral("offset_clip=") + word(texts.offsetClip),
            QStringLiteral("strip_end_punctuation=") + word(texts.stripEndPunctuation),
            QStringLiteral("bom=") + word(texts.bom),
            QStringLiteral("crlf=") + word(texts.crlf)};
}

QString scratchSettingsFile()
{
    // The folder is created on the first call and kept until the program exits, so every call
    // returns the same file.
    static QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("cannot make a folder for the settings");
    return folder.filePath(QStringLiteral("vellora.ini"));
}

QString writeDraft(const QString &folder, const QByteArray &json)
{
    QDir().mkpath(folder);
    writeFile(QDir(folder).filePath(QStringLiteral("draft_content.json")), json);
    return folder;
}

QByteArray platformText(QByteArray text)
{
#ifdef Q_OS_WIN
    text.replace("\n", "\r\n");
#endif
    return text;
}

QByteArray srt(const QList<QByteArray> &lines)
{
    QByteArray blocks;
    for (int i = 0; i < lines.size(); ++i)
        blocks += QByteArray::number(i + 1) + '\n' + lines[i] + "\n\n";
    return blocks;
}

} // namespace testsupport
