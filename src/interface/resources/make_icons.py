#!/usr/bin/env python3
"""Draws the microphone glyph of the right-hand toolbar into Icons/Toolbar.
Plain Python, no imaging library: each pixel's coverage is sampled 4 x 4
times for smooth edges."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def coverage(x, y, inside):
    hits = 0
    for sy in range(4):
        for sx in range(4):
            if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                hits += 1
    return hits / 16.0


def microphone(x, y):
    # A capsule on a stand, light grey like the toolbar texts.
    def inside(px, py):
        capsule = 7 <= px <= 13 and 3 <= py <= 15 and (
            (3 + 3 <= py <= 15 - 3) or (px - 10) ** 2 + (py - (6 if py < 9 else 12)) ** 2 <= 9)
        cup_r = ((px - 10) ** 2 + (py - 12) ** 2) ** 0.5
        cup = 5 <= cup_r <= 6.4 and py >= 12
        stem = 9.3 <= px <= 10.7 and 18 <= py <= 22
        base = 6 <= px <= 14 and 21.5 <= py <= 23
        return capsule or cup or stem or base
    a = coverage(x, y, inside)
    return (196, 196, 198, int(255 * a))


if __name__ == "__main__":
    write_png(os.path.join(HERE, "Icons", "Toolbar", "mic-icon.png"), 20, 26, microphone)
