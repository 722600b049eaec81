#!/usr/bin/env python3
"""Draws setup's built-in art: the wizard's side picture (setup.bmp, 120 x 260, 16 colours), a
neutral setup motif that suits any product, and the program icon (setup.ico, every size of
../common/iconfile.py, with alpha). The Pebrix package's own page picture is
../product/page_picture.py.

The side picture is painted in full colour and reduced to the standard 16-colour palette with an
ordered dither, which keeps it looking right on a 16-colour display. The build runs it:
    python3 make_art.py <output folder>
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))

import iconfile  # noqa: E402

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def nearest(rgb):
    best, best_d = 0, None
    for i, p in enumerate(PALETTE):
        d = sum((rgb[k] - p[k]) ** 2 for k in range(3))
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def quantize(pixels, w, h, dither=True, strength=72.0):
    out = []
    for y in range(h):
        row = []
        for x in range(w):
            rgb = pixels[y][x]
            if rgb is None:
                row.append(None)
                continue
            if dither:
                off = (BAYER[y % 4][x % 4] / 16.0 - 0.5) * strength
                rgb = tuple(c + off for c in rgb)
            row.append(nearest(rgb))
        out.append(row)
    return out


# A 5 x 7 pixel alphabet for the letters the pictures need.
GLYPHS = {
    'P': ["1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."],
    'E': ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    'B': ["1111.", "1...1", "1...1", "1111.", "1...1", "1...1", "1111."],
    'R': ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    'I': ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "11111"],
    'X': ["1...1", "1...1", ".1.1.", "..1..", ".1.1.", "1...1", "1...1"],
}


def text_mask(text, scale):
    """Returns the set of (x, y) pixels of text drawn at the given scale, and its size."""
    pts = set()
    cx = 0
    for ch in text:
        g = GLYPHS[ch]
        for gy, line in enumerate(g):
            for gx, c in enumerate(line):
                if c == '1':
                    for sy in range(scale):
                        for sx in range(scale):
                            pts.add((cx + gx * scale + sx, gy * scale + sy))
        cx += 6 * scale
    return pts, cx - scale, 7 * scale


def inside_polygon(points, x, y):
    hit = False
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            hit = not hit
    return hit


def side_picture():
    """The neutral page picture: an open box on a blue ground, an arrow going into it."""
    w, h = 120, 260
    px = [[None] * w for _ in range(h)]
    left = [(16, 170), (60, 192), (60, 240), (16, 218)]
    right = [(60, 192), (104, 170), (104, 218), (60, 240)]
    opening = [(16, 170), (60, 148), (104, 170), (60, 192)]
    flap_left = [(16, 170), (4, 140), (48, 120), (60, 148)]
    flap_right = [(104, 170), (116, 140), (72, 120), (60, 148)]
    shaft = [(47, 40), (73, 40), (73, 128), (47, 128)]
    head = [(28, 124), (92, 124), (60, 174)]
    for y in range(h):
        for x in range(w):
            # The ground: deep blue at the top, lighter below, a soft glow behind the box.
            c = mix((0, 0, 100), (30, 100, 215), y / h)
            glow = 1.0 - math.hypot((x - 60) / 70.0, (y - 180) / 90.0)
            if glow > 0:
                c = mix(c, (80, 170, 255), glow * 0.6)
            if inside_polygon(flap_left, x, y) or inside_polygon(flap_right, x, y):
                c = mix((200, 200, 200), (150, 150, 150), (y - 120) / 50.0)
            if inside_polygon(opening, x, y):
                c = (40, 40, 60)
            if inside_polygon(shaft, x, y) or inside_polygon(head, x, y):
                c = mix((255, 255, 255), (60, 230, 255), (y - 40) / 134.0)
            if inside_polygon(left, x, y):
                c = mix((235, 235, 235), (175, 175, 175), (y - 170) / 70.0)
            if inside_polygon(right, x, y):
                c = mix((160, 160, 160), (110, 110, 110), (y - 170) / 70.0)
            px[y][x] = c
    # Edges, drawn after the dither so they stay crisp.
    idx = quantize(px, w, h)
    for poly in (left, right, flap_left, flap_right):
        for i in range(len(poly)):
            (ax, ay), (bx, by) = poly[i], poly[(i + 1) % len(poly)]
            steps = int(max(abs(bx - ax), abs(by - ay))) + 1
            for k in range(steps + 1):
                x = round(ax + (bx - ax) * k / steps)
                y = round(ay + (by - ay) * k / steps)
                arrow = inside_polygon(shaft, x, y) or inside_polygon(head, x, y)
                if 0 <= x < w and 0 <= y < h and not (arrow and poly in (flap_left, flap_right)):
                    idx[y][x] = 8
    return w, h, idx


def icon_shape(fx, fy, s):
    """The program icon's colour at (fx, fy) in its 32-unit square, None outside: a setup box
    with a golf flag, the product's own sign. s is pixels per unit (thin parts keep a pixel)."""
    colour = None
    # The box: front face, top and right side in perspective.
    if 4 <= fx <= 22 and 13 <= fy <= 29:
        colour = (0, 0, 255)
    elif 22 < fx <= 28 and 13 - (fx - 22) <= fy <= 29 - (fx - 22):
        colour = (0, 0, 128)
    elif 7 <= fy < 13 and 4 + (13 - fy) <= fx <= 22 + (13 - fy):
        colour = (0, 255, 255)
    # A green band around the front.
    if colour is not None and 20 <= fy <= 23 and fx <= 22:
        colour = (0, 200, 0)
    # The flag on the box.
    pole_x = 16
    if abs(fx - pole_x) < max(0.6, 0.9 / max(s, 0.6)) and 1 <= fy <= 10.5:
        colour = (255, 255, 255)
    if pole_x + 0.5 < fx < pole_x + 11 and 1 <= fy <= 8 and \
            abs(fy - 4.5) <= (pole_x + 11 - fx) * 0.35:
        colour = (255, 0, 0)
    return colour


def icon_picture(size):
    """RGBA rows of the program icon at size x size, anti-aliased by 4 x 4 samples a pixel. A
    black outline (a pixel wide at 32) keeps the shape readable on any desktop colour."""
    s = size / 32.0
    ring = max(1.0, size / 32.0) / s  # the outline's width in units
    n = 4
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = cover = 0.0
            for sy in range(n):
                for sx in range(n):
                    fx, fy = (x + (sx + 0.5) / n) / s, (y + (sy + 0.5) / n) / s
                    c = icon_shape(fx, fy, s)
                    if c is None and any(icon_shape(fx + dx, fy + dy, s) is not None
                                         for dx, dy in ((ring, 0), (-ring, 0), (0, ring), (0, -ring))):
                        c = (0, 0, 0)
                    if c is not None:
                        r, g, b, cover = r + c[0], g + c[1], b + c[2], cover + 1
            if cover:
                row.append((round(r / cover), round(g / cover), round(b / cover),
                            round(255 * cover / (n * n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_bits(idx, w, h, transparent=0):
    stride = ((w * 4 + 31) // 32) * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            v = idx[y][x]
            v = transparent if v is None else v
            row[x // 2] |= (v << 4) if x % 2 == 0 else v
        data += row
    return bytes(data)


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)


def write_bmp(path, w, h, idx):
    bits = bmp_bits(idx, w, h)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(bits), 2835, 2835, 16, 16)
    pal = palette_bytes()
    off = 14 + len(info) + len(pal)
    head = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off)
    with open(path, "wb") as f:
        f.write(head + info + pal + bits)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_art.py <output folder>")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    w, h, idx = side_picture()
    write_bmp(os.path.join(out, "setup.bmp"), w, h, idx)
    iconfile.write_icon(os.path.join(out, "setup.ico"), icon_picture)
