#pragma once

#include "subtitles.h"

#include <QByteArray>

// "字幕.json", for scripts (its schema is promised in the README, "字幕.json"): the canvas, the
// frame rate, the text tracks, and every cue with its times in microseconds and as SRT writes
// them, the track number of its first line (null when read by position), its text and its lines'
// words one after the other, in absolute times. UTF-8, compact but for a line feed before each
// cue, so that a diff of two exports shows the cues that changed.
QByteArray json_file(const Subtitles &subtitles);
