#pragma once

#include "subtitles.h"

#include <QByteArray>
#include <QSize>

// A whole Advanced SubStation Alpha (v4.00+) file: one style per track and look, each subtitle
// at its place on the canvas, a bilingual cue as two events on two layers.
QByteArray ass_file(const Subtitles &subtitles);

// ass_file() for karaoke: each line's words (CueLine::words) lit one after the other by "\kf"
// sweeps that add up to the event's time in centiseconds; not yet lit, a word shows in its
// colour at half brightness (the style's secondary colour). Lines without words show unswept.
QByteArray ass_karaoke_file(const Subtitles &subtitles);

// The editor's text size unit in pixels of `canvas`.
double editor_size_in_pixels(double size, QSize canvas);
