#pragma once

#include "subtitles.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Each text followed by a line feed.
QByteArray text_lines(const std::vector<QString> &texts);

// "文本.txt": each cue's text on a line of its own (a bilingual cue's two lines one below the
// other), then the texts no cue shows.
QByteArray text_file(const Subtitles &subtitles);
