#include "subtitleexport.h"

#include "compatdraft.h"
#include "draftfolder.h"
#include "extractionerror.h"
#include "json/draftjson.h"
#include "json/jsondocument.h"
#include "jsontext.h"
#include "positionaldraft.h"
#include "subtitleformats.h"
#include "subtitletime.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// What an export read, before its files are made.
struct ReadSubtitles
{
    std::vector<SubtitleEntry> entries;
    std::vector<QString> texts;     // the lines of "文本.txt"
    std::vector<TextTrack> tracks;  // read by links: what SubtitleEntry::track indexes
    std::vector<TextLook> looks;    // read for styled formats: what SubtitleEntry::look indexes
    QSize canvas;
};

class OutputFiles
{
public:
    OutputFiles(const QString &outputDir, const ExportChoices &choices)
        : m_outputDir(outputDir)
        , m_choices(choices)
    {
    }

    // One set of the chosen files; `trackNumber` names a track's set.
    void addSet(const FormatInput &input, const QString &trackNumber = QString())
    {
        for (const SubtitleFormat &format : subtitle_formats()) {
            if (m_choices.formats.contains(format.name))
                add(trackNumber.isEmpty() ? format.file() : format.fileOfTrack(trackNumber), format.write(input));
        }
    }

    // Replaces the chosen files together, in the order added: all of them, or none.
    void write() const { write_text_files(m_files, m_choices.style); }

    // The warning for an export that found no subtitle and no text, whose files are all empty
    // (the user may have chosen the wrong draft); empty otherwise.
    QString emptyWarning(const ReadSubtitles &read) const
    {
        if (!read.entries.empty() || !read.texts.empty())
            return QString();
        const int count = int(m_files.size());
        if (count == 0)
            return QStringLiteral("草稿中没有字幕，没有写出文件");
        const QString files = count == 2 ? QStringLiteral("两个文件")
            : count == 1             ? QStringLiteral("文件")
                                     : QStringLiteral("%1 个文件").arg(count);
        return QStringLiteral("草稿中没有字幕，写出的%1是空的").arg(files);
    }

    // What a stop before any file is written leaves behind, for the user.
    QString untouched() const
    {
        QStringList names;
        for (const SubtitleFormat &format : subtitle_formats()) {
            if (m_choices.formats.contains(format.name))
                names.append(QStringLiteral("“%1”").arg(format.file()));
        }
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
};

ReadSubtitles readPositional(PositionalDraft draft, const JsonDocument &document, const OutputFiles &outputs)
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
    ReadSubtitles read;
    read.entries.reserve(segmentCount);
    for (size_t i = 0; i < segmentCount; ++i)
        read.entries.push_back({draft.timings[i], draft.texts[i]});
    read.texts = std::move(draft.texts);
    return read;
}

// The index in `tracks` of the track numbered `number`; ChoiceError naming the numbers there are.
int trackIndex(const std::vector<TextTrack> &tracks, const QString &number, const JsonDocument &document)
{
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].number == number)
            return int(i);
    }
    throw ChoiceError(unknown_track_message(document, tracks, number));
}

// A frame of the draft, within which two cues count as shown together.
qint64 frameOf(const JsonDocument &document)
{
    double fps = 0;
    if (document.root()[draft_member::kFps].get_double().get(fps) != simdjson::SUCCESS || !(fps >= 1 && fps <= 1000))
        fps = 30; // the editor's own default
    return qint64(std::llround(1e6 / fps));
}

// The draft's canvas in pixels; the editor's default where the draft gives none.
QSize canvasOf(const JsonDocument &document)
{
    double width = 0;
    double height = 0;
    const auto canvas = document.root()[draft_member::kCanvasConfig];
    if (canvas[draft_member::kWidth].get_double().get(width) != simdjson::SUCCESS
        || canvas[draft_member::kHeight].get_double().get(height) != simdjson::SUCCESS || !(width >= 16 && height >= 16)
        || width > 16384 || height > 16384)
        return QSize(1920, 1080);
    return QSize(int(width), int(height));
}

ReadSubtitles readByLinks(const JsonDocument &document, const ExportChoices &choices)
{
    LinkReading reading;
    reading.dayLimit = !(choices.reading == Reading::Links);
    reading.tracks = choices.tracks;
    reading.looks = choices.styled();
    LinkedDraft draft = linked_draft_of(document, reading);
    ReadSubtitles read;
    read.entries = std::move(draft.entries);
    read.tracks = std::move(draft.tracks);
    read.looks = std::move(draft.looks);
    return read;
}

// The subtitles `choices` ask for from `document`, with their edits made.
ReadSubtitles readSubtitles(const JsonDocument &document, bool byLinks, const ExportChoices &choices,
                            const OutputFiles &outputs)
{
    ReadSubtitles read = byLinks ? readByLinks(document, choices)
                                 : readPositional(positional_draft_of(document), document, outputs);
    read.canvas = canvasOf(document);
    // Each language's line is cleaned before a bilingual pair joins them.
    if (choices.stripEndPunctuation) {
        for (SubtitleEntry &entry : read.entries)
            entry.text = without_end_punctuation(entry.text);
        for (QString &text : read.texts)
            text = without_end_punctuation(text);
    }
    if (!choices.bilingual.isEmpty()) { // read by links, as ExportChoices::byTracks() asks
        const int first = trackIndex(read.tracks, choices.bilingual.value(0), document);
        const int second = trackIndex(read.tracks, choices.bilingual.value(1), document);
        read.entries = bilingual_entries(std::move(read.entries), first, second, frameOf(document));
    }
    if (choices.offset != 0) {
        read.entries = shifted_entries(std::move(read.entries), choices.offset, choices.beforeZero);
        if (!(choices.reading == Reading::Links)) {
            for (const SubtitleEntry &entry : read.entries)
                refuse_day_or_more(entry.time.end);
        }
    }
    if (byLinks) {
        read.texts.clear();
        read.texts.reserve(read.entries.size());
        for (const SubtitleEntry &entry : read.entries)
            read.texts.push_back(entry.text);
    }
    return read;
}

// One set of files per track that has subtitles, in the draft's track order.
void addTrackSets(const ReadSubtitles &read, OutputFiles &outputs)
{
    for (size_t track = 0; track < read.tracks.size(); ++track) {
        std::vector<SubtitleEntry> entries;
        std::vector<QString> texts;
        for (const SubtitleEntry &entry : read.entries) {
            if (entry.track == int(track)) {
                entries.push_back(entry);
                texts.push_back(entry.text);
            }
        }
        if (entries.empty())
            continue;
        const QStringList blocks = srt_blocks(entries);
        outputs.addSet({entries, blocks, texts, read.tracks, read.looks, read.canvas}, read.tracks[track].number);
    }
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
    if (!(choices.reading == Reading::Links) && !choices.byTracks())
        result.readByLinks = whyReadByLinks(timeline, document);
    const bool byLinks = (choices.reading == Reading::Links) || choices.byTracks() || !result.readByLinks.isEmpty();
    const ReadSubtitles read = readSubtitles(document, byLinks, choices, outputs);
    result.blocks = srt_blocks(read.entries);
    if (choices.splitTracks)
        addTrackSets(read, outputs);
    else
        outputs.addSet({read.entries, result.blocks, read.texts, read.tracks, read.looks, read.canvas});
    outputs.write();
    result.noSubtitles = outputs.emptyWarning(read);
    return result;
}

LinkedDraft read_draft_by_links(const QString &path)
{
    const TimelineFile timeline = timelineOf(path);
    return linked_draft_of(parsedDraft(timeline), LinkReading());
}
