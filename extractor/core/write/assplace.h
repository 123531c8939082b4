#pragma once

#include "subtitles.h"

#include <QSize>
#include <QString>

#include <vector>

// Where an event of 字幕.ass puts its text: at its look's place, or moving as the draft's
// position keyframes move it.

// One event's worth of a text shown from `time.start` to `time.end`: the tag that places it,
// "\pos(x,y)", or "\move(x1,y1,x2,y2,t1,t2)" with t1 and t2 in milliseconds from the event's start
// as players count it (cut to centiseconds).
struct PlacedStretch
{
    SubtitleTiming time;
    QString tag;
};

// How a text of `look` shown over `time` is placed, on `canvas`: one stretch at its place; or,
// moving (TextLook::moves), one \move from each keyframe to the next, the first stretch starting
// with the event and the last ending with it, each cut to the event's time (a text that passes two
// keyframes is one event). A stretch that players would show for no centisecond is left out.
// Without `split`, one stretch all the same, moving from the first keyframe to the second (karaoke
// sweeps would start again with each event).
std::vector<PlacedStretch> placed_stretches(const TextLook &look, const SubtitleTiming &time, QSize canvas, bool split);
