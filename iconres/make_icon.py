#!/usr/bin/env python3
"""Draws Vellora's icon and writes it as two ICO files into a folder (default: beside this script):

- 1.ico, the window's icon, one 128 x 128 image;
- vellora.ico, the icon the executables carry for Explorer, with 16, 24, 32, 48 and 256-pixel
  images of the same drawing, so that Windows never scales one picture to another size.

The picture is a rounded speech bubble holding two subtitle lines, drawn on a 128-unit grid and
sampled at each size. Edges are smoothed by supersampling (more samples per pixel at small sizes,
where one pixel covers several units), so the images have soft, partly transparent borders. Images
up to 48 pixels are bitmaps with a 1-bit mask marking only the fully transparent pixels, for
readers that ignore the alpha channel; the 256-pixel one is a PNG, as Windows stores that size.

Only the standard library is used and Python's floats are IEEE doubles everywhere, so the script
writes the same bytes on every machine (the PNG's compression aside, which depends on zlib): the
checked-in files can be regenerated and compared with cmp.

Usage: python3 make_icon.py [FOLDER]
"""

import os
import struct
import sys
import zlib

GRID = 128  # units of the drawing below; the window's icon has one pixel per unit
WINDOW_SIZE = 128
PROGRAM_SIZES = (16, 24, 32, 48, 256)
PNG_FROM = 256  # sizes from here on are stored as PNG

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


def subsamples(size):
    """Samples per pixel and axis: 4 at the grid's own size and above, more where pixels are larger."""
    return max(4, 4 * GRID // size)


def render(size):
    """Rows of (r, g, b, a) from the top row down, the drawing sampled at size x size pixels."""
    rows = []
    per_axis = subsamples(size)
    count = per_axis * per_axis
    scale = GRID / size
    for py in range(size):
        row = []
        for px in range(size):
            sums = [0, 0, 0]
            covered = 0
            for sy in range(per_axis):
                for sx in range(per_axis):
                    colour = sample((px + (sx + 0.5) / per_axis) * scale, (py + (sy + 0.5) / per_axis) * scale)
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


def bitmap_bytes(rows):
    """An ICO bitmap image: a DIB stored bottom-up, whose height counts the colour image and the
    mask together, hence twice the size."""
    size = len(rows)
    pixels = bytearray()
    mask = bytearray()
    mask_row_bytes = (size + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, (r, g, b, a) in enumerate(row):
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info_header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    return info_header + bytes(pixels) + bytes(mask)


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png_bytes(rows):
    """A PNG image, 8-bit RGBA, each row unfiltered."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', header) + png_chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + png_chunk(b'IEND', b''))


def ico_bytes(sizes):
    images = [png_bytes(render(size)) if size >= PNG_FROM else bitmap_bytes(render(size)) for size in sizes]
    header = struct.pack('<HHH', 0, 1, len(sizes))
    offset = len(header) + 16 * len(sizes)
    entries = b''
    for size, image in zip(sizes, images):
        # The entry's width and height are one byte each: 256 is written as 0.
        side = size % 256
        entries += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b''.join(images)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, sizes in (('1.ico', (WINDOW_SIZE,)), ('vellora.ico', PROGRAM_SIZES)):
        output = os.path.join(folder, name)
        data = ico_bytes(sizes)
        with open(output, 'wb') as f:
            f.write(data)
        print(f'{output}: {len(data)} bytes')


if __name__ == '__main__':
    main()
