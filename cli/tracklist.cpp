/*
 * Implements --list-tracks: summarizes the text tracks of the draft that chosen_draft_folder picks
 * and prints one tab-separated line for each, with a note on standard error when there are none.
 */
#include "tracklist.h"

#include "clioptions.h"
#include "console.h"
#include "singleexport.h"

#include "extractionerror.h"
#include "subtitletime.h"
#include "tracksummary.h"

int run_track_list(const CliOptions &options)
{
    const std::vector<TrackSummary> tracks = track_summaries(chosen_draft_folder(options));
    QString lines;
    for (const TrackSummary &track : tracks) {
        lines += track.number + QLatin1Char('\t') + track.kind + QLatin1Char('\t') + QString::number(track.count)
            + QLatin1Char('\t');
        // A track without subtitles has no first start; the extra tab keeps five columns, with
        // time and text both empty.
        if (track.firstStart) {
            lines += timestamp_text(*track.firstStart) + QLatin1Char('\t') + tab_field(track.firstText);
        } else {
            lines += QLatin1Char('\t');
        }
        lines += QLatin1Char('\n');
    }
    // With no tracks the note goes to standard error, an empty write to standard output still
    // follows, and the exit status stays 0.
    if (tracks.empty())
        write_stderr_line(QStringLiteral("vellora-cli：草稿中没有文字轨道"));
    if (!write_stdout(lines.toUtf8()))
        throw ExtractionError(QStringLiteral("无法写出标准输出"));
    return 0;
}
