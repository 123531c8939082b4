#!/usr/bin/env python3
"""Draws the donation dialog's picture, a heart over a cup, as tip.png (96 x 96, RGBA).

Run it again after changing the drawing; the PNG is checked in and bundled by tipres.qrc.
"""
import math
import pathlib
import struct
import zlib

SIZE = 96


def heart(x, y):
    # The classic implicit heart curve, scaled to the upper part of the picture.
    u = (x - 48) / 26.0
    v = (38 - y) / 26.0
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def cup(x, y):
    body = 22 <= x <= 66 and 62 <= y <= 88
    handle = 66 < x <= 78 and 66 <= y <= 82 and not (66 < x <= 72 and 71 <= y <= 77)
    return body or handle


def pixel(x, y):
    if heart(x, y):
        shade = int(40 * (y / SIZE))
        return (235 - shade, 64, 52, 255)
    if cup(x, y):
        return (250, 170, 60, 255)
    if 62 <= y <= 64 and 18 <= x <= 70:  # rim
        return (230, 140, 40, 255)
    # Steam: soft, partly transparent waves between the heart and the cup.
    for base in (34, 48, 62):
        if abs(x - (base + 3 * math.sin(y / 3.0))) < 1.2 and 52 <= y <= 60:
            return (160, 160, 160, 140)
    return (0, 0, 0, 0)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    rows = b"".join(b"\x00" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9))
           + chunk(b"IEND", b""))
    (pathlib.Path(__file__).parent / "tip.png").write_bytes(png)


if __name__ == "__main__":
    main()
