#pragma once

#include <QStringView>

#include <vector>

// Line breaks for 字幕.ass where players would make none: libass (and VSFilter) break a line that
// is too wide only at spaces, so CJK text, which has none, would run off the frame.

// A stretch of a text whose letters are of another size than the text's own.
struct EmStretch
{
    qsizetype from = 0;
    qsizetype length = 0;
    double em = 0; // pixels
};

// The places (UTF-16 indexes into `text`) before which the editor's text box, `width` pixels
// wide, wraps each of `text`'s lines that holds CJK letters: greedily, between two letters where
// one is CJK or after a space, never before closing punctuation or after opening punctuation. A
// CJK letter (and a full-width one) is taken as `em` pixels wide, as fonts draw them, other
// letters as about half that, or as `stretches` says; a break after a space replaces the space.
// Lines without CJK letters get none: players wrap them at their spaces by the letters' real
// widths. Breaks are few: the result is empty for most subtitles.
std::vector<qsizetype> cjk_line_breaks(QStringView text, double width, double em,
                                       const std::vector<EmStretch> &stretches = {});
