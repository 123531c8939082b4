#include "subtitleexport.h"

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

QStringList exportByLinks(const JsonDocument &document, OutputFiles &outputs)
{
    const std::vector<SubtitleEntry> entries = compat_draft_of(document);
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

} // namespace

bool draft_folder_exists(const QString &draftFolder)
{
    return !draftFolder.isEmpty() && QFileInfo::exists(draftFolder);
}

ExportResult export_subtitles(const QString &path, const QString &outputDir, const ExportChoices &choices)
{
    if (!draft_folder_exists(path))
        throw ExtractionError(missing_draft_folder_message(path));
    const QString folder = draftFolderOf(path);
    OutputFiles outputs(outputDir, choices);
    const QDir draftFolder(folder);
    ExportResult result;

    const bool onlyInfo = !QFileInfo::exists(draftFolder.filePath(draft_file_name()))
        && QFileInfo::exists(draftFolder.filePath(draft_info_file_name()));
    const QString draftPath = choices.compat || onlyInfo ? compat_draft_path(folder)
                                                         : draftFolder.filePath(draft_file_name());
    // The file's bytes go once parsed: the parsed draft holds its own copy of every text, and the
    // peak memory of a large draft is the bytes and the parse together.
    const JsonDocument document(JsonText::read(draftPath, draft_kind().name), draft_kind());
    if (!choices.compat) {
        result.readByLinks = onlyInfo ? QStringLiteral("草稿文件夹中没有 %1，只有 %2（macOS 版和较新版本的剪映这样保存）")
                                            .arg(draft_file_name(), draft_info_file_name())
                                      : positional_pairing_fault(document);
    }
    if (choices.compat || !result.readByLinks.isEmpty())
        result.blocks = exportByLinks(document, outputs);
    else
        result.blocks = exportPositional(positional_draft_of(document), document, outputs);
    outputs.write();
    return result;
}
