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
};
