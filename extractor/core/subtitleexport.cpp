#include "subtitleexport.h"

#include "draftreader.h"
#include "extractionerror.h"
#include "fontfolder.h"
#include "outputfile.h"
#include "positionalreader.h"
#include "qualitycheck.h"
#include "srtfile.h"
#include "subtitleedits.h"
#include "subtitleformats.h"
#include "subtitletime.h"
#include "wordtiming.h"

#include <QDir>

namespace {

// The chosen formats, in the order their files are written.
std::vector<const SubtitleFormat *> chosenFormats(const ExportChoices &choices)
{
    std::vector<const SubtitleFormat *> formats;
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (choices.formats.contains(format.name))
            formats.push_back(&format);
    }
    return formats;
}

// What a stop before any file is written leaves behind, for the user.
QString untouchedFiles(const ExportChoices &choices)
{
    QStringList names;
    for (const SubtitleFormat *format : chosenFormats(choices))
        names.append(QStringLiteral("“%1”").arg(format->file()));
    return names.join(QStringLiteral("、")) + QStringLiteral("均未改动");
}

DraftReading readingFor(const ExportChoices &choices)
{
    DraftReading reading;
    reading.byLinks = choices.reading == Reading::Links || choices.byTracks();
    reading.links.dayLimit = choices.reading == Reading::Position;
    reading.links.tracks = choices.tracks;
    for (const TrackPair &pair : choices.bilingual)
        reading.links.needed << pair.first << pair.second;
    reading.links.looks = choices.styled();
    reading.links.words = choices.timesWords();
    return reading;
}

ReadDraft read(const TimelineFile &timeline, const ExportChoices &choices)
{
    try {
        return read_draft(timeline, readingFor(choices));
    } catch (const FewerTextsThanSegments &error) {
        // Checked before anything is written, so that the files on disk never come from two
        // different drafts; the user is told so.
        throw ExtractionError(error.message() + untouchedFiles(choices));
    }
}

// The edits the choices ask for, in this order: each language's line is cleaned before a
// bilingual pair joins them, and the day rule is checked on the times as they are written.
void edit(Subtitles &subtitles, const ExportChoices &choices)
{
    if (choices.stripEndPunctuation)
        strip_end_punctuation(subtitles);
    for (const TrackPair &pair : choices.bilingual) // the reader made sure the draft has the tracks
        pair_bilingual(subtitles, track_index(subtitles, pair.first), track_index(subtitles, pair.second));
    if (choices.offset != 0) {
        shift_cues(subtitles, choices.offset, choices.beforeZero);
        if (choices.reading == Reading::Position) {
            for (const Cue &cue : subtitles.cues)
                refuse_day_or_more(cue.time.end);
        }
    }
    if (choices.mergeDuplicates)
        merge_duplicates(subtitles);
}

// The cues of one track: those whose first line is of that track.
Subtitles ofTrack(const Subtitles &subtitles, int track)
{
    Subtitles one;
    one.tracks = subtitles.tracks;
    one.looks = subtitles.looks;
    one.canvas = subtitles.canvas;
    one.fps = subtitles.fps;
    for (const Cue &cue : subtitles.cues) {
        if (cue.lines.front().track == track)
            one.cues.push_back(cue);
    }
    return one;
}

// The chosen files made from the subtitles: one set, or one per track that has subtitles, in the
// draft's track order.
std::vector<TextFile> filesOf(const Subtitles &subtitles, const ExportChoices &choices, const QString &outputDir)
{
    const auto path = [&](const QString &fileName) {
        return outputDir.isEmpty() ? fileName : QDir(outputDir).filePath(fileName);
    };
    const std::vector<const SubtitleFormat *> formats = chosenFormats(choices);
    std::vector<TextFile> files;
    if (!choices.splitTracks) {
        for (const SubtitleFormat *format : formats)
            files.push_back({path(format->file()), choices.writerOf(*format)(subtitles)});
        return files;
    }
    for (size_t track = 0; track < subtitles.tracks.size(); ++track) {
        const Subtitles one = ofTrack(subtitles, int(track));
        if (one.cues.empty())
            continue;
        for (const SubtitleFormat *format : formats)
            files.push_back({path(format->fileOfTrack(subtitles.tracks[track].number)), choices.writerOf(*format)(one)});
    }
    return files;
}

// The warning for an export that found no subtitle and no text, whose files are all empty (the
// user may have chosen the wrong draft); empty otherwise.
QString emptyWarning(const Subtitles &subtitles, size_t fileCount)
{
    if (!subtitles.cues.empty() || !subtitles.extraTexts.empty())
        return QString();
    if (fileCount == 0)
        return QStringLiteral("草稿中没有字幕，没有写出文件");
    // Counts up to ten read as words in a Chinese sentence, larger ones as figures set apart.
    static const char *const kCounts[] = {"两", "三", "四", "五", "六", "七", "八", "九", "十"};
    const QString files = fileCount == 1 ? QStringLiteral("文件")
        : fileCount <= 10 ? QString::fromUtf8(kCounts[fileCount - 2]) + QStringLiteral("个文件")
                          : QStringLiteral(" %1 个文件").arg(fileCount);
    return QStringLiteral("草稿中没有字幕，写出的%1是空的").arg(files);
}


// The encrypted timeline files passed over, as a sentence; empty when none.
QString passedOver(const TimelineFile &timeline)
{
    if (timeline.encrypted.isEmpty())
        return QString();
    QStringList shown;
    for (const QString &path : timeline.encrypted)
        shown.append(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path)));
    return QStringLiteral("跳过了已被较新版本的剪映加密的%1，读的是“%2”")
        .arg(shown.join(QStringLiteral("、")), QDir::toNativeSeparators(timeline.path));
}

// What the user should know of how the draft was read and its words timed.
QStringList notesOf(const TimelineFile &timeline, const ReadDraft &draft, const ExportChoices &choices, int spread)
{
    QStringList notes;
    if (!timeline.encrypted.isEmpty())
        notes.append(passedOver(timeline));
    // Choices that need the tracks change what is read as much as the draft itself can.
    QString why = draft.readByLinks;
    if (why.isEmpty() && choices.reading == Reading::Position)
        why = choices.whyByTracks();
    if (!why.isEmpty())
        notes.append(QStringLiteral("按字幕与文本素材的关联读取了草稿，因为%1").arg(why));
    if (spread > 0)
        notes.append(QStringLiteral("有 %1 条字幕没有可对齐的逐字时间，按字数平均分配了时间").arg(spread));
    return notes;
}

} // namespace

ExportResult export_subtitles(const QString &path, const QString &outputDir, const ExportChoices &choices)
{
    const TimelineFile timeline = timeline_file_at(path);
    ReadDraft draft = read(timeline, choices);
    edit(draft.subtitles, choices);
    // After the edits, so that the words spell the texts as written and lie inside their cues'
    // final times; only for files that show them, since timing costs a pass over every text.
    const int spread = choices.timesWords() ? time_words(draft.subtitles) : 0;
    const std::vector<TextFile> files = filesOf(draft.subtitles, choices, outputDir);
    write_text_files(files, choices.style);

    ExportResult result;
    result.blocks = srt_blocks(draft.subtitles);
    for (const TextFile &file : files)
        result.files.append(file.path);
    result.readByLinks = draft.readByLinks;
    result.notes = notesOf(timeline, draft, choices, spread);
    result.passedOver = passedOver(timeline);
    result.noSubtitles = emptyWarning(draft.subtitles, files.size());
    if (choices.styled())
        result.fontFiles = font_files(draft.subtitles);
    if (choices.check) {
        const CheckProfile *named = check_profile_named(*choices.check);
        result.findings = check_subtitles(draft.subtitles, named ? *named : check_profile_for(draft.subtitles));
    }
    return result;
}

Subtitles read_subtitles_by_links(const QString &path, bool words)
{
    DraftReading reading;
    reading.byLinks = true;
    reading.links.words = words;
    return read_draft(timeline_file_at(path), reading).subtitles;
}
