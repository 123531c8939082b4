#pragma once

#include "subtitles.h"

#include <QByteArray>

// A whole WebVTT file: the "WEBVTT" header, then one numbered cue per cue with full-stop
// milliseconds (00:00:02.500). The text is escaped as WebVTT requires (& < >), and empty lines
// inside it are dropped, since an empty line would end the cue early.
QByteArray webvtt_file(const Subtitles &subtitles);
