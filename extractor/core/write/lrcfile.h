#pragma once

#include "subtitles.h"

#include <QByteArray>

// "字幕.lrc", enhanced LRC: each cue on one line "[mm:ss.xx]text" with "<mm:ss.xx>" before each of
// its words (when they are timed), line breaks inside the cue as spaces; an empty "[mm:ss.xx]"
// line where a cue ends before the next starts, and after the last, so that players clear it.
// Times are cut to centiseconds; minutes take three digits from 100 minutes on.
QByteArray lrc_file(const Subtitles &subtitles);
