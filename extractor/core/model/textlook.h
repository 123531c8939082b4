#pragma once

#include <QString>
#include <QtGlobal>

// How the editor shows one text on the canvas, as far as a styled subtitle file can say it.
struct TextLook
{
    QString font;            // font family; empty: the player's default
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

    bool operator==(const TextLook &other) const;
    bool operator!=(const TextLook &other) const { return !(*this == other); }
};
