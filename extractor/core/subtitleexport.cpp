#include "subtitleexport.h"

#include "draftfolder.h"
#include "extractionerror.h"
#include "json/draftjson.h"
#include "jsontext.h"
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

    void writeText(const std::vector<QString> &texts) const
    {
        if (m_choices.text)
            write(text_file_name(), text_lines(texts));
    }

    // The subtitle files, and the blocks that standard output shows.
    QStringList writeSubtitles(const std::vector<SubtitleEntry> &entries) const
    {
        QStringList blocks = srt_blocks(entries);
        if (m_choices.srt) {
            QByteArray file;
            for (const QString &block : blocks)
                file += block.toUtf8();
            write(subtitle_file_name(), file);
        }
        if (m_choices.webvtt)
            write(webvtt_file_name(), webvtt_file(entries));
        return blocks;
    }

    // What a stop between "文本.txt" and the subtitle files leaves behind, for the user.
    QString stateAfterText() const
    {
        QStringList untouched;
        if (m_choices.srt)
            untouched.append(QStringLiteral("“%1”").arg(subtitle_file_name()));
        if (m_choices.webvtt)
            untouched.append(QStringLiteral("“%1”").arg(webvtt_file_name()));
        QStringList state;
        if (m_choices.text)
            state.append(QStringLiteral("“%1”已写好").arg(text_file_name()));
        if (!untouched.isEmpty())
            state.append(untouched.join(QStringLiteral("、")) + QStringLiteral("未改动"));
        return state.join(QStringLiteral("，"));
    }

private:
    void write(const QString &fileName, const QByteArray &utf8Text) const
    {
        const QString path = m_outputDir.isEmpty() ? fileName : QDir(m_outputDir).filePath(fileName);
        write_text_file(path, utf8Text, m_choices.style);
    }

    QString m_outputDir;
    const ExportChoices &m_choices;
};

QStringList exportPositional(const QString &draftFolder, const OutputFiles &outputs)
{
    const QString draftPath = QDir(draftFolder).filePath(draft_file_name());
    const JsonText text = JsonText::read(draftPath, draft_kind().name);
    PositionalDraft draft = positional_draft_of(JsonDocument(text, draft_kind()));
    outputs.writeText(draft.texts);

    const size_t segmentCount = draft.timings.size();
    if (segmentCount > draft.texts.size()) {
        throw ExtractionError(QStringLiteral("草稿文件“%1”中第 %2 条字幕没有对应的文字：共有 %3 条字幕，"
                                             "但 materials.texts 只有 %4 个文本素材。%5")
                                  .arg(QDir::toNativeSeparators(draftPath))
                                  .arg(draft.texts.size() + 1)
                                  .arg(segmentCount)
                                  .arg(draft.texts.size())
                                  .arg(outputs.stateAfterText()));
    }

    std::vector<SubtitleEntry> entries;
    entries.reserve(segmentCount);
    for (size_t i = 0; i < segmentCount; ++i)
        entries.push_back({draft.timings[i], std::move(draft.texts[i])});
    draft = PositionalDraft();
    return outputs.writeSubtitles(entries);
}

QStringList exportCompat(const QString &draftFolder, const OutputFiles &outputs)
{
    const JsonText text = JsonText::read(compat_draft_path(draftFolder), draft_kind().name);
    const std::vector<SubtitleEntry> entries = compat_draft_of(JsonDocument(text, draft_kind()));
    std::vector<QString> texts;
    texts.reserve(entries.size());
    for (const SubtitleEntry &entry : entries)
        texts.push_back(entry.text);
    outputs.writeText(texts);
    return outputs.writeSubtitles(entries);
}

} // namespace

bool draft_folder_exists(const QString &draftFolder)
{
    return !draftFolder.isEmpty() && QFileInfo::exists(draftFolder);
}

QStringList export_subtitles(const QString &draftFolder, const QString &outputDir, const ExportChoices &choices)
{
    if (!draft_folder_exists(draftFolder))
        throw ExtractionError(missing_draft_folder_message(draftFolder));
    const OutputFiles outputs(outputDir, choices);
    return choices.compat ? exportCompat(draftFolder, outputs)
                          : exportPositional(draftFolder, outputs);
}
