"""The program and window icon (golf.ico, every size of ../../common/iconfile.py, with alpha) and
the hand pointer of the click gesture (hand.cur, 32 x 32 monochrome)."""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))

import iconfile  # noqa: E402
from raster import Canvas, clamp, sd_circle, sd_ellipse, sd_polygon, sd_segment  # noqa: E402


def icon_image(size):
    """RGBA rows of the icon: a ball before a flag on a round green."""
    s = size / 32.0
    c = Canvas(size, size, (0, 0, 0))
    alpha = Canvas(size, size, (0, 0, 0))
    shapes = [
        (sd_circle(16 * s, 17 * s, 14.5 * s), (46, 128, 58)),
        (sd_ellipse(16 * s, 22 * s, 11 * s, 5 * s), (120, 200, 88)),
        (sd_segment(19 * s, 23 * s, 19 * s, 5 * s, 1.0 * s), (245, 245, 240)),
        (sd_polygon([(20 * s, 5 * s), (29 * s, 8.5 * s), (20 * s, 12 * s)]), (220, 40, 44)),
        (sd_circle(12 * s, 20 * s, 5.2 * s), (250, 250, 246)),
    ]
    for sd, colour in shapes:
        c.fill(sd, colour)
        alpha.fill(sd, (255, 255, 255))
    c.fill(sd_circle(10.5 * s, 18.5 * s, 1.8 * s), (255, 255, 255))
    c.fill(lambda x, y: abs(sd_circle(12 * s, 20 * s, 5.2 * s)(x, y)) - 0.4 * s, (150, 150, 150), alpha=0.8)
    c.fill(lambda x, y: abs(sd_circle(16 * s, 17 * s, 14.5 * s)(x, y)) - 0.6 * s, (20, 70, 30), alpha=0.9)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r, g, b = c.get(x, y)
            a = alpha.get(x, y)[0]
            row.append((int(r), int(g), int(b), int(a)))
        rows.append(row)
    return rows


def write_icon(path):
    iconfile.write_icon(path, icon_image)


# The pointing hand: '#' outline (black), '.' inside (white), anything else transparent.
HAND = [
    "     ##",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..###",
    "    #..#..###",
    "    #..#..#..##",
    "    #..#..#..#.#",
    " ## #..#..#..#..#",
    " #.##...........#",
    " #..#...........#",
    "  #.............#",
    "  #.............#",
    "   #............#",
    "   #...........#",
    "    #..........#",
    "    #.........#",
    "     #........#",
    "     #........#",
    "     ##########",
] + [""] * 11
HAND_HOTSPOT = (5, 0)


def write_cursor(path):
    size = 32
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    xor_rows, and_rows = [], []
    for line in HAND:
        xor_bits, and_bits = bytearray(4), bytearray(4)
        for x, ch in enumerate(line.ljust(32)[:32]):
            bit = 0x80 >> (x % 8)
            if ch == ".":
                xor_bits[x // 8] |= bit  # white
            elif ch != "#":
                and_bits[x // 8] |= bit  # transparent: screen kept
        xor_rows.append(bytes(xor_bits))
        and_rows.append(bytes(and_bits))
    data = header + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", size, size, 2, 0, HAND_HOTSPOT[0], HAND_HOTSPOT[1], len(data), 6 + 16)
    with open(path, "wb") as f:
        f.write(out + data)
