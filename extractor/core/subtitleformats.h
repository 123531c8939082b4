#pragma once

#include "subtitleentry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The SRT blocks of `entries`, numbered from 1: "1\n00:00:00,000 --> 00:00:02,500\n你好\n\n".
// Times are cut to milliseconds; hours take two digits, more when a time reaches 100 hours.
// Times are never negative (the readers refuse those).
QStringList srt_blocks(const std::vector<SubtitleEntry> &entries);

// A whole WebVTT file: the "WEBVTT" header, then one numbered cue per entry with full-stop
// milliseconds (00:00:02.500). The text is escaped as WebVTT requires (& < >), and empty lines
// inside it are dropped, since an empty line would end the cue early.
QByteArray webvtt_file(const std::vector<SubtitleEntry> &entries);

// Each text followed by a line feed, as "文本.txt" holds them.
QByteArray text_lines(const std::vector<QString> &texts);
