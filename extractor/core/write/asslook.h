#pragma once

#include "textlook.h"

#include <QPointF>
#include <QSize>
#include <QString>

// How a look is written in 字幕.ass: its numbers in pixels of the canvas, its colours, and the
// override tags of the stretches of a text that look otherwise. No number that a canvas cannot
// show, and none that is not finite, comes out of these.

// `value` within lo…hi; lo for a value that is no number.
double bounded(double value, double lo, double hi);

// Two decimals at most, without trailing zeros: "41.75", "960", "3.5"; "0" for what is no number.
QString ass_number(double value);
// The same written into `out`, which has room for kAssNumberCapacity characters; returns the end
// of what was written.
constexpr int kAssNumberCapacity = 400; // the longest double in fixed notation, and its sign
char *write_ass_number(char *out, double value);

// &HAABBGGRR, where AA = 00 is opaque.
QString ass_color(quint32 rgb, double alpha);

// The font family of `letters` as a style or a \fn tag names it: the default where the draft
// names none, without commas (which end a style's field).
QString ass_font(const LetterLook &letters);

// The Fontsize of letters of `size` in a text scaled by `scaleY`, at most the canvas's longer
// side.
double font_pixels(double size, double scaleY, QSize canvas);

// The outline and the shadow's distance of `letters`, in pixels, when their Fontsize is
// `fontSize`; 0 for none.
double outline_pixels(const LetterLook &letters, double fontSize);
double shadow_pixels(const LetterLook &letters, QSize canvas);

// ScaleX: how much wider than high the text is scaled, in percent.
double width_percent(const TextLook &look);

// MarginL and MarginR: what is left of the canvas's width beside the editor's text box, half on
// each side.
int side_margin(const TextLook &look, QSize canvas);

// The centre of `look`'s box (TextLook::x and y, or a place it moves through) in pixels of
// `canvas`; a box centred farther than a canvas off its edges shows nothing, and goes no farther.
QPointF box_centre(double x, double y, QSize canvas);

// "\xshadX\yshadY" for the direction of `letters`' shadow; empty when they have none.
QString shadow_tags(const LetterLook &letters, QSize canvas);

// The override tags (without braces) that turn the letters of `box`, the look of a line and its
// event's style, into `letters`: only what differs.
QString range_tags(const LetterLook &letters, const TextLook &box, QSize canvas);

// The override tags that turn them back, after such a stretch: "\r", and the direction of the
// box's shadow, which is no part of its style.
QString reset_tags(const TextLook &box, QSize canvas);
