#pragma once

#include <QString>
#include <QtGlobal>

// When one subtitle starts and ends on the timeline, in whole microseconds.
struct SubtitleTiming
{
    qint64 start = 0;
    qint64 end = 0;
};

// One subtitle as it goes into the output files.
struct SubtitleEntry
{
    SubtitleTiming time;
    QString text;
    int track = -1; // read by links: its text track, an index into LinkedDraft::tracks
    int look = -1;  // read with looks: an index into LinkedDraft::looks

    // A bilingual cue: `text` is the first track's text, a line feed, then the partner's; the
    // partner's text starts at `partnerAt`; its track and look are `partnerTrack` and
    // `partnerLook`. -1: no partner.
    int partnerAt = -1;
    int partnerTrack = -1;
    int partnerLook = -1;
};
