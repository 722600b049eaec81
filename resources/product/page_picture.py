#!/usr/bin/env python3
"""Draws the Pebrix package's page picture (120 x 260, 16 colours): the course with the flag in
the hole and the product's name, shown on the left of the wizard pages in place of setup's
neutral built-in picture (Setup.ini names it as CustomDialogImage). It is painted and reduced to
the 16-colour palette with setup's own art code; the build runs it:
    python3 page_picture.py <output file>
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "setup"))

from make_art import mix, quantize, text_mask, write_bmp  # noqa: E402


def pebrix_page_picture():
    """The Pebrix package's page picture: the course with the flag in the hole."""
    w, h = 120, 260
    px = [[None] * w for _ in range(h)]
    horizon = 150
    for y in range(h):
        for x in range(w):
            # Sky: deep blue at the top, light towards the horizon.
            t = y / horizon
            sky = mix((0, 0, 110), (20, 90, 230), t * 1.25) if t < 0.8 else \
                mix((20, 90, 230), (40, 200, 255), (t - 0.8) / 0.2)
            c = sky
            # Soft clouds.
            for (cx, cy, rx, ry) in ((30, 92, 26, 7), (88, 112, 22, 6), (60, 128, 30, 5)):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d < 1.0:
                    c = mix(c, (255, 255, 255), (1.0 - d) * 1.3)
            # Far hills, then the fairway, then the putting green.
            far = horizon - 8 + 6 * math.sin(x / 17.0) + 4 * math.sin(x / 7.0 + 1)
            if y >= far:
                c = mix((0, 100, 90), (0, 120, 60), (y - far) / 20)
            fair = horizon + 10 + 8 * math.sin(x / 23.0 + 2.0)
            if y >= fair:
                c = mix((0, 150, 0), (0, 95, 0), (y - fair) / 110)
                # Mown stripes across the fairway.
                if int((y - fair) / 9) % 2 == 0:
                    c = mix(c, (60, 190, 40), 0.35)
            gd = ((x - 74) / 42.0) ** 2 + ((y - 214) / 15.0) ** 2
            if gd < 1.0:
                c = mix((90, 230, 60), (40, 170, 30), gd)
            px[y][x] = c
    # Hole and its shadow.
    for y in range(h):
        for x in range(w):
            if ((x - 80) / 5.0) ** 2 + ((y - 215) / 2.0) ** 2 < 1.0:
                px[y][x] = (0, 0, 0)
    # Flag stick and flag.
    for y in range(152, 215):
        px[y][80] = (255, 255, 255)
        px[y][81] = (150, 150, 150)
    for y in range(152, 168):
        span = 18 - abs(y - 160) * 18 // 8
        for x in range(82, 82 + max(0, span)):
            px[y][x] = (255, 30, 20) if (x + y) % 5 else (180, 0, 0)
    # The ball, lit from the upper left.
    bx, by, r = 38, 233, 6.0
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - bx, y - by)
            if d < r:
                light = 1.0 - (((x - bx + 2) ** 2 + (y - by + 2) ** 2) ** 0.5) / (r * 1.6)
                px[y][x] = mix((128, 128, 128), (255, 255, 255), light + 0.35)
    for x in range(30, 47):
        for y in range(239, 242):
            if ((x - 39) / 8.0) ** 2 + ((y - 240) / 1.6) ** 2 < 1.0:
                px[y][x] = mix(px[y][x], (0, 60, 0), 0.8)
    idx = quantize(px, w, h)
    # The product's name, drawn after the dither so its edges stay clean.
    pts, tw, th = text_mask("PEBRIX", 3)
    ox, oy = (w - tw) // 2, 24
    for (x, y) in pts:
        if 0 <= ox + x + 1 < w and 0 <= oy + y + 1 < h:
            idx[oy + y + 1][ox + x + 1] = 0
    for (x, y) in pts:
        idx[oy + y][ox + x] = 11 if y < th // 2 else 15
    # A thin line under the name, like a setup banner's rule.
    for x in range(ox, ox + tw):
        idx[oy + th + 5][x] = 7
    return w, h, idx


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: page_picture.py <output file>")
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    w, h, idx = pebrix_page_picture()
    write_bmp(sys.argv[1], w, h, idx)
