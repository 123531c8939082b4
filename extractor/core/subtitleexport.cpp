#include "subtitleexport.h"

#include "compatdraft.h"
#include "draftfolder.h"
#include "extractionerror.h"
#include "json/draftjson.h"
#include "jsontext.h"
#include "positionaldraft.h"
#include "subtitleformats.h"

#include <QDir>
#include <QFileInfo>

namespace {

class OutputFiles
{
public:
    OutputFiles(const QString &outputDir, const ExportChoices &choices)
        : m_outputDir(outputDir)
        , m_choices(choices)
    {
    }

    void addText(const std::vector<QString> &texts)
    {
        m_noText = texts.empty();
        if (m_choices.text)
            add(text_file_name(), text_lines(texts));
    }

    // The subtitle files, and the blocks that standard output shows.
    QStringList addSubtitles(const std::vector<SubtitleEntry> &entries)
    {
        QStringList blocks = srt_blocks(entries);
        if (m_choices.srt) {
            QByteArray file;
            for (const QString &block : blocks)
                file += block.toUtf8();
            add(subtitle_file_name(), file);
        }
        if (m_choices.webvtt)
            add(webvtt_file_name(), webvtt_file(entries));
        return blocks;
    }

    // Replaces the chosen files together, in the order added: all of them, or none.
    void write() const { write_text_files(m_files, m_choices.style); }

    // The warning for a draft without subtitles and without texts, whose files come out empty;
    // empty otherwise.
    QString emptyWarning(const QStringList &blocks) const
    {
        return blocks.isEmpty() && m_noText ? QStringLiteral("草稿中没有字幕，写出的两个文件是空的") : QString();
    }

    // What a stop before any file is written leaves behind, for the user.
    QString untouched() const
    {
        QStringList names;
        if (m_choices.text)
            names.append(QStringLiteral("“%1”").arg(text_file_name()));
        if (m_choices.srt)
            names.append(QStringLiteral("“%1”").arg(subtitle_file_name()));
        if (m_choices.webvtt)
            names.append(QStringLiteral("“%1”").arg(webvtt_file_name()));
        return names.join(QStringLiteral("、")) + QStringLiteral("均未改动");
    }

private:
    void add(const QString &fileName, QByteArray utf8Text)
    {
        const QString path = m_outputDir.isEmpty() ? fileName : QDir(m_outputDir).filePath(fileName);
        m_files.push_back({path, std::move(utf8Text)});
    }

    QString m_outputDir;
    const ExportChoices &m_choices;
    std::vector<TextFile> m_files;
    bool m_noText = true;
};

QStringList exportPositional(PositionalDraft draft, const JsonDocument &document, OutputFiles &outputs)
{
    // Checked before anything is written, so that the two files on disk never come from two
    // different drafts.
    const size_t segmentCount = draft.timings.size();
    if (segmentCount > draft.texts.size()) {
        throw ExtractionError(document.aboutFile(
            QStringLiteral("中第 %1 条字幕没有对应的文字：共有 %2 条字幕，但 materials.texts 只有 %3 个文本素材。%4")
                .arg(draft.texts.size() + 1)
                .arg(segmentCount)
                .arg(draft.texts.size())
                .arg(outputs.untouched())));
    }
    outputs.addText(draft.texts);

    std::vector<SubtitleEntry> entries;
    entries.reserve(segmentCount);
    for (size_t i = 0; i < segmentCount; ++i)
        entries.push_back({draft.timings[i], std::move(draft.texts[i])});
    draft = PositionalDraft();
    return outputs.addSubtitles(entries);
}

QStringList exportByLinks(const JsonDocument &document, const LinkReading &reading, OutputFiles &outputs)
{
    const std::vector<SubtitleEntry> entries = linked_draft_of(document, reading).entries;
    std::vector<QString> texts;
    texts.reserve(entries.size());
    for (const SubtitleEntry &entry : entries)
        texts.push_back(entry.text);
    outputs.addText(texts);
    return outputs.addSubtitles(entries);
}

// The folder to export: the one given, or the one holding the file given (a file dropped or
// pasted from inside a draft folder).
QString draftFolderOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.absolutePath() : path;
}

// Why the window's rules cannot read this draft, or an empty text when they can.
QString whyReadByLinks(const TimelineFile &timeline, const JsonDocument &document)
{
    switch (timeline.place) {
    case TimelineFile::Place::Info:
        return QStringLiteral("草稿文件夹中没有 %1，只有 %2（macOS 版和较新版本的剪映这样保存）")
            .arg(draft_file_name(), draft_info_file_name());
    case TimelineFile::Place::Timelines:
        return QStringLiteral("草稿文件夹中没有 %1，时间线在 Timelines 文件夹中（较新版本的剪映这样保存）")
            .arg(draft_file_name());
    case TimelineFile::Place::Content:
        break;
    }
    const QString fault = compound_clip_fault(document);
    return fault.isEmpty() ? positional_pairing_fault(document) : fault;
}

// The draft of `path`, parsed once. The file's bytes go once parsed: the parsed draft holds its
// own copy of every text, and the peak memory of a large draft is the bytes and the parse together.
JsonDocument parsedDraft(const TimelineFile &timeline)
{
    return JsonDocument(JsonText::read(timeline.path, draft_kind().name), draft_kind());
}

TimelineFile timelineOf(const QString &path)
{
    if (!draft_folder_exists(path))
        throw ExtractionError(missing_draft_folder_message(path));
    return timeline_file_of(draftFolderOf(path));
}

} // namespace

bool draft_folder_exists(const QString &draftFolder)
{
    return !draftFolder.isEmpty() && QFileInfo::exists(draftFolder);
}

ExportResult export_subtitles(const QString &path, const QString &outputDir, const ExportChoices &choices)
{
    const TimelineFile timeline = timelineOf(path);
    const JsonDocument document = parsedDraft(timeline);
    OutputFiles outputs(outputDir, choices);
    ExportResult result;
    const bool chosenTracks = !choices.tracks.isEmpty();
    if (!choices.compat && !chosenTracks)
        result.readByLinks = whyReadByLinks(timeline, document);
    if (choices.compat || chosenTracks || !result.readByLinks.isEmpty()) {
        LinkReading reading;
        reading.dayLimit = !choices.compat;
        reading.tracks = choices.tracks;
        result.blocks = exportByLinks(document, reading, outputs);
    } else {
        result.blocks = exportPositional(positional_draft_of(document), document, outputs);
    }
    outputs.write();
    result.noSubtitles = outputs.emptyWarning(result.blocks);
    return result;
}

LinkedDraft read_draft_by_links(const QString &path)
{
    const TimelineFile timeline = timelineOf(path);
    return linked_draft_of(parsedDraft(timeline), LinkReading());
}
