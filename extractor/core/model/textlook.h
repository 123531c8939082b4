#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// How the editor shows one text on the canvas, as far as a styled subtitle file can say it.

// The look of letters: what one range of a text may have of its own.
struct LetterLook
{
    QString font;            // font family; empty: the player's default
    QString fontFile;        // the font file the draft names for these letters, as it spells it; may be empty
    double size = 15;        // the editor's size unit (its default title size is 15)
    quint32 color = 0xFFFFFF; // 0xRRGGBB
    double alpha = 1;        // 1: opaque
    bool bold = false;
    bool italic = false;

    bool border = false;      // an outline around the letters
    quint32 borderColor = 0;
    double borderAlpha = 1;
    double borderWidth = 0.08; // the editor's unit: a share of the letter size

    bool shadow = false;
    quint32 shadowColor = 0;
    double shadowAlpha = 0.9;
    double shadowDistance = 5; // the editor's unit, as the size
    double shadowAngle = -45;  // degrees, counter-clockwise from the right: -45 is down-right

    // Whether the letters look the same: all but `fontFile`, which names no look of its own.
    bool sameLetters(const LetterLook &other) const;
    bool operator==(const LetterLook &other) const;
    bool operator!=(const LetterLook &other) const { return !(*this == other); }
};

// A stretch of a line's text whose letters look otherwise than the line's own (a yellow word in
// a white line): `length` UTF-16 units of CueLine::text from `from`.
struct LookRange
{
    int from = 0;
    int length = 0;
    LetterLook look;

    bool operator==(const LookRange &other) const;
};

// Where a moving text's box is at one time: microseconds from the start of its subtitle (which
// may be before it or after its end), and the place as TextLook::x and y give it. Two keys at one
// time are a jump: the first is the place until then, the second from then on.
struct PlaceKey
{
    qint64 time = 0;
    double x = 0;
    double y = 0;

    bool operator==(const PlaceKey &other) const { return time == other.time && x == other.x && y == other.y; }
};

struct TextLook : LetterLook
{
    int alignment = 1; // of the lines in the box: 0 left, 1 centre, 2 right

    // The text box's centre on the canvas (clip.transform): -1…1 from left to right and from
    // bottom to top, 0 the centre. Its scale (clip.scale).
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    // How wide a line may grow before the editor wraps it, as a share of the canvas's width
    // before the scale (line_max_width).
    double lineMaxWidth = 0.82;

    // Stretches of the text in other letters, in order, none overlapping; empty when every
    // letter has the look above.
    std::vector<LookRange> ranges;
    // The places a moving text passes, in time order, moving straight from one to the next and
    // staying at the first before it and at the last after it; empty when it stays at (x, y).
    std::vector<PlaceKey> moves;

    bool operator==(const TextLook &other) const;
    bool operator!=(const TextLook &other) const { return !(*this == other); }
};
