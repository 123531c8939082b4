/*
 * Fuzz targets that feed raw bytes to the draft, index and markup readers, and abort with a
 * message when a stated invariant breaks. The draft and index targets share one temporary
 * workspace, created on first use, whose files each call overwrites. A failure is accepted only as
 * an ExtractionError with a non-empty message. A failed window export must also leave the previous
 * 字幕.srt untouched.
 */
#include "fuzztargets.h"

#include "draftextraction.h"
#include "draftsindex.h"
#include "extractionerror.h"
#include "jsontext.h"
#include "markupfastpath.h"
#include "subtitleexport.h"
#include "subtitletext.h"
#include "wordtiming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// One scratch folder per process: a draft folder, an output folder and a drafts root.
class Workspace
{
public:
    Workspace()
    {
        // Any setup failure aborts: otherwise every input would fail for reasons of the workspace,
        // not of the input.
        if (!m_root.isValid() || !QDir(m_root.path()).mkpath(QStringLiteral("草稿 folder"))
            || !QDir(m_root.path()).mkpath(mainTimeline())
            || !QDir(m_root.path()).mkpath(QStringLiteral("out")) || !QDir(m_root.path()).mkpath(QStringLiteral("root"))) {
            std::abort();
        }
        // A minimal valid draft, written once, for the main timeline that a Timelines input may
        // point to; writes made per input never touch it.
        write(QDir(mainTimeline()).filePath(QStringLiteral("draft_content.json")),
              R"({"tracks":[{"type":"text","segments":[{"material_id":"a","target_timerange":{"duration":1}}]}],)"
              R"("materials":{"texts":[{"id":"a","content":"一"}]}})");
    }

    QString draftFolder() const { return m_root.filePath(QStringLiteral("草稿 folder")); }
    // A draft with only Timelines/, whose project.json is the input.
    QString timelinesFolder() const { return m_root.filePath(QStringLiteral("时间线 folder")); }
    QString projectFile() const { return m_root.filePath(QStringLiteral("时间线 folder/Timelines/project.json")); }
    // The main timeline that the Timelines seed names, a fixed draft.
    QString mainTimeline() const
    {
        return m_root.filePath(QStringLiteral("时间线 folder/Timelines/4E96246F-6E19-4a5c-BDE0-B25479BBD47C"));
    }
    QString outFolder() const { return m_root.filePath(QStringLiteral("out")); }
    QString draftsRoot() const { return m_root.filePath(QStringLiteral("root")); }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // The marker keeps an unreadable file from comparing as empty content in the checks below.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

private:
    QTemporaryDir m_root;
};

Workspace &workspace()
{
    // A function-local static: built on first use, one per process, so the same folders serve
    // every input.
    static Workspace shared;
    return shared;
}

// The one way a target reports a bug; an abort makes the fuzzer keep the input.
[[noreturn]] void broken(const char *invariant)
{
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

QByteArray platformText(QByteArray text)
{
#ifdef Q_OS_WIN
    // On Windows the subtitle file is expected to hold CRLF line ends, so the joined entries are
    // converted before comparing.
    text.replace("\n", "\r\n");
#endif
    return text;
}

// Planted before each export, so that a failed export can be shown to have left the file alone.
const QByteArray kOldSubtitles = "1\n00:00:00,000 --> 00:00:01,000\nold\n\n";

// The window's export of `draftFolder`: a list that the subtitle file holds, or a message and the
// old file kept.
void exportChecked(const Workspace &space, const QString &draftFolder)
{
    const QString subtitles = QDir(space.outFolder()).filePath(QStringLiteral("字幕.srt"));
    Workspace::write(subtitles, kOldSubtitles);

    try {
        // A returned list must match the file byte for byte; a folder that exists must always give
        // a list or an error.
        const std::optional<QStringList> entries = hq_srt(draftFolder, space.outFolder());
        if (!entries)
            broken("an existing draft folder gave no list");
        if (Workspace::read(subtitles) != platformText(entries->join(QString()).toUtf8()))
            broken("字幕.srt differs from the returned entries");
    } catch (const ExtractionError &error) {
        if (error.message().isEmpty())
            broken("a failure without a message");
        if (Workspace::read(subtitles) != kOldSubtitles)
            broken("a failed export changed 字幕.srt");
    }
}

} // namespace

void fuzz_draft_file(const uint8_t *data, size_t size)
{
    Workspace &space = workspace();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    Workspace::write(QDir(space.draftFolder()).filePath(QStringLiteral("draft_content.json")), bytes);
    exportChecked(space, space.draftFolder());

    // Read with looks, every track, bilingual pairs and one set per track: a message or files.
    ExportChoices styled;
    styled.formats = QStringList{QStringLiteral("ass"), QStringLiteral("srt")};
    styled.bilingual = {TrackPair{QStringLiteral("1"), QStringLiteral("2")}};
    styled.splitTracks = true;
    try {
        export_subtitles(space.draftFolder(), space.outFolder(), styled);
    } catch (const ExtractionError &error) {
        if (error.message().isEmpty())
            broken("a styled export failed without a message");
    }

    // Read by links with the spoken words, every line timed: words inside their cue, in order,
    // spelling the line.
    try {
        Subtitles subtitles = read_subtitles_by_links(space.draftFolder(), true);
        time_words(subtitles);
        for (const Cue &cue : subtitles.cues) {
            for (const CueLine &line : cue.lines) {
                QString spelled;
                // Words must follow one another from the cue's start without overlap and end by
                // the cue's end. With a cue of 0–1000, words at 0–400 and 400–1000 pass, while a
                // word starting at 300 after one ending at 400 breaks.
                qint64 previousEnd = cue.time.start;
                for (const CueWord &word : line.words) {
                    if (word.time.start < previousEnd || word.time.end < word.time.start
                        || word.time.end > cue.time.end)
                        broken("a word timed outside its cue or out of order");
                    previousEnd = word.time.end;
                    spelled += line.textOf(word);
                }
                if (spelled != line.text)
                    broken("a line's words do not spell its text");
            }
        }
    } catch (const ExtractionError &error) {
        if (error.message().isEmpty())
            broken("a reading with words failed without a message");
    }

    // The same bytes as the project.json that names a draft's main timeline.
    Workspace::write(space.projectFile(), bytes);
    exportChecked(space, space.timelinesFolder());
}

void fuzz_content(const uint8_t *data, size_t size)
{
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    const std::optional<QString> text = subtitle_text(content);
    // Only one direction is checked: content that content_problem refuses must not yield text,
    // while text refused without a named problem is allowed.
    if (text && !content_problem(content).isEmpty())
        broken("a refused content gave a text");
}

void fuzz_markup(const uint8_t *data, size_t size)
{
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    const std::optional<QString> fast = editor_markup_text(content);
    // Inputs the fast path declines are not compared; the parser is the reference only where the
    // fast path gives an answer.
    if (!fast)
        return;
    const std::optional<QString> parsed = parsed_markup_text(content);
    if (!parsed || *parsed != *fast) {
        // Percent-encoded except for space and brackets, so control and non-ASCII characters show
        // plainly in the report.
        const auto shown = [](const QString &text) { return text.toUtf8().toPercentEncoding(" []"); };
        std::fprintf(stderr, "fast path: \"%s\"\nparser:    %s\n", shown(*fast).constData(),
                     parsed ? ("\"" + shown(*parsed) + "\"").constData() : "no text");
        broken("the fast path's text differs from the parser's");
    }
}

void fuzz_index_file(const uint8_t *data, size_t size)
{
    // The reader on the bytes alone, every entry of the index; then the automatic export's way
    // to its first draft, through the file.
    try {
        // Straight from memory first, so that the reader's failures show without any file access.
        read_drafts_index(JsonText::of(std::string_view(reinterpret_cast<const char *>(data), size)));
    } catch (const ExtractionError &error) {
        if (error.message().isEmpty())
            broken("a failure without a message");
    }

    Workspace &space = workspace();
    // Then written as the drafts root's index file, the way the automatic export reaches its first
    // draft.
    Workspace::write(QDir(space.draftsRoot()).filePath(QStringLiteral("root_meta_info.json")),
                     QByteArray(reinterpret_cast<const char *>(data), int(size)));
    try {
        draft_folder_from_index(space.draftsRoot());
    } catch (const ExtractionError &error) {
        if (error.message().isEmpty())
            broken("a failure without a message");
    }
}
