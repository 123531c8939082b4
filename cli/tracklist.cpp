#include "tracklist.h"

#include "clioptions.h"
#include "console.h"
#include "singleexport.h"

#include "extractionerror.h"
#include "subtitleexport.h"
#include "subtitletime.h"

namespace {

// Enough of a subtitle to recognise the track by, whole characters only (an emoji is two
// UTF-16 units).
QString opening(const QString &text)
{
    constexpr int kShownCharacters = 30;
    int end = 0;
    for (int shown = 0; shown < kShownCharacters && end < text.size(); ++shown) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString kindOf(const TextTrack &track)
{
    if (track.speechCaptions > 0 && track.otherTexts > 0)
        return QStringLiteral("混合");
    return track.speechCaptions > 0 ? QStringLiteral("字幕识别") : QStringLiteral("文本");
}

QString startOf(const SubtitleEntry &entry)
{
    char buffer[kTimeLineCapacity];
    const char *end = write_timestamp(buffer, entry.time.start);
    return QString::fromLatin1(buffer, int(end - buffer));
}

} // namespace

int run_track_list(const CliOptions &options)
{
    const LinkedDraft draft = read_draft_by_links(chosen_draft_folder(options));
    // Entries are in timeline order, so a track's first entry is its earliest.
    std::vector<const SubtitleEntry *> first(draft.tracks.size(), nullptr);
    for (const SubtitleEntry &entry : draft.entries) {
        if (!first[size_t(entry.track)])
            first[size_t(entry.track)] = &entry;
    }
    QString lines;
    for (size_t i = 0; i < draft.tracks.size(); ++i) {
        const TextTrack &track = draft.tracks[i];
        lines += track.number + QLatin1Char('\t') + kindOf(track) + QLatin1Char('\t')
            + QString::number(track.speechCaptions + track.otherTexts) + QLatin1Char('\t');
        if (first[i])
            lines += startOf(*first[i]) + QLatin1Char('\t') + tab_field(opening(first[i]->text));
        else
            lines += QLatin1Char('\t');
        lines += QLatin1Char('\n');
    }
    if (draft.tracks.empty())
        write_stderr_line(QStringLiteral("vellora-cli：草稿中没有文字轨道"));
    if (!write_stdout(lines.toUtf8()))
        throw ExtractionError(QStringLiteral("无法写出标准输出"));
    return 0;
}
