#pragma once

#include <QString>

// `text` as every subtitle file can hold it: without control characters other than line feeds and
// tabs (a NUL or an escape cuts a cue short in players), with CR LF and lone CRs as line feeds, and
// without empty or blank lines among its lines (a blank line ends an SRT cue early, so the rest of
// it becomes a block of its own). A text of one line keeps its white space, blank or not.
QString clean_subtitle_text(const QString &text);

// Whether `c` is a character of Chinese, Japanese or Korean writing (ideographs, kana, hangul):
// one character is a word of its own, and readers count such text by the character.
// Inline: word timing asks it of every character of every caption.
inline bool is_cjk(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3040 && u <= 0x30FF)
        || (u >= 0xAC00 && u <= 0xD7AF);
}
