#!/usr/bin/env python3
"""Draws Vellora's window icon and writes it as an ICO file (default: 1.ico beside this script).

The picture is a rounded speech bubble holding two subtitle lines. Edges are smoothed by 4 x 4
supersampling, so the file has soft, partly transparent borders; the 1-bit mask marks only the
fully transparent pixels, for readers that ignore the alpha channel.

Only the standard library is used, sample points are exact binary fractions and Python's floats are
IEEE doubles everywhere, so the script writes the same bytes on every machine: the checked-in 1.ico
can be regenerated and compared with cmp.

Usage: python3 make_icon.py [OUTPUT]
"""

import os
import struct
import sys

SIZE = 128
SUBSAMPLES = 4  # per axis

# Straight (not premultiplied) RGBA, as ICO bitmaps store them.
BUBBLE_TOP = (0x2B, 0x7A, 0xE4)
BUBBLE_BOTTOM = (0x17, 0x45, 0x9C)
LINE_COLOURS = ((0xFF, 0xFF, 0xFF), (0xFF, 0xD5, 0x4A))

BUBBLE = (8.0, 12.0, 120.0, 96.0, 20.0)  # left, top, right, bottom, corner radius
TAIL = ((30.0, 90.0), (30.0, 118.0), (58.0, 90.0))  # points down-left, like a speaker's bubble
LINES = (
    (26.0, 38.0, 102.0, 52.0),  # the longer first subtitle line
    (40.0, 60.0, 88.0, 74.0),  # the shorter second one, centred like subtitles are
)


def in_rounded_rect(x, y, rect):
    left, top, right, bottom, radius = rect
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def in_capsule(x, y, box):
    left, top, right, bottom = box
    return in_rounded_rect(x, y, (left, top, right, bottom, (bottom - top) / 2))


def in_triangle(x, y, points):
    (ax, ay), (bx, by), (cx, cy) = points
    d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
    d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
    d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def bubble_colour(y):
    top, bottom = BUBBLE[1], TAIL[1][1]
    t = min(max((y - top) / (bottom - top), 0.0), 1.0)
    return tuple(round(a + (b - a) * t) for a, b in zip(BUBBLE_TOP, BUBBLE_BOTTOM))


def sample(x, y):
    """Colour (r, g, b) at a point, or None where the icon is transparent."""
    for box, colour in zip(LINES, LINE_COLOURS):
        if in_capsule(x, y, box):
            return colour
    if in_rounded_rect(x, y, BUBBLE) or in_triangle(x, y, TAIL):
        return bubble_colour(y)
    return None


def render():
    """Rows of (r, g, b, a) from the top row down."""
    rows = []
    count = SUBSAMPLES * SUBSAMPLES
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            sums = [0, 0, 0]
            covered = 0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    colour = sample(px + (sx + 0.5) / SUBSAMPLES, py + (sy + 0.5) / SUBSAMPLES)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            sums[i] += colour[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                rgb = [(s + covered // 2) // covered for s in sums]
                row.append((rgb[0], rgb[1], rgb[2], (covered * 255 + count // 2) // count))
        rows.append(row)
    return rows


def ico_bytes(rows):
    # A DIB inside an ICO is stored bottom-up, and its height counts the colour image and the
    # mask together, hence 2 * SIZE.
    pixels = bytearray()
    mask = bytearray()
    mask_row_bytes = (SIZE + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, (r, g, b, a) in enumerate(row):
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits

    info_header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 32, 0, 0, 0, 0, 0, 0)
    image = info_header + bytes(pixels) + bytes(mask)
    header = struct.pack('<HHH', 0, 1, 1)
    offset = len(header) + 16
    # Width and height 128 fit the entry's byte; only 256 would be written as 0.
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), offset)
    return header + entry + image


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '1.ico')
    data = ico_bytes(render())
    with open(output, 'wb') as f:
        f.write(data)
    print(f'{output}: {len(data)} bytes')


if __name__ == '__main__':
    main()
