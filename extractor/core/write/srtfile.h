#pragma once

#include "subtitles.h"

#include <QByteArray>
#include <QStringList>

// The SRT blocks of the cues, numbered from 1: "1\n00:00:00,000 --> 00:00:02,500\n你好\n\n", the
// lines of a bilingual cue one below the other. Times are cut to milliseconds; hours take two
// digits, more when a time reaches 100 hours. Times are never negative (the readers refuse those).
QStringList srt_blocks(const Subtitles &subtitles);

// "字幕.srt": the blocks one after the other.
QByteArray srt_file(const Subtitles &subtitles);
