#!/usr/bin/env python3
"""Draws the installer's splash picture (480 x 300, 24-bit BMP): a morning sky over a fairway and
green, the flag in the hole, a ball, and the product's title. Drawn with the game's own raster
and stroke font, as all of the product's art is; the build runs it:
    python3 splash.py <output file>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "art"))

from lettering import letter  # noqa: E402
from raster import Canvas, mix, sd_circle, sd_ellipse, sd_polygon, sd_segment  # noqa: E402

W, H = 480, 300
HORIZON = 170


def splash():
    c = Canvas(W, H)
    sky_top, sky_low = (126, 200, 240), (216, 240, 255)
    grass_top, grass_low = (63, 157, 47), (31, 94, 23)
    c.shade(lambda x, y, old: mix(sky_top, sky_low, y / (HORIZON - 1)), (0, 0, W, HORIZON))
    c.shade(lambda x, y, old: mix(grass_top, grass_low, (y - HORIZON) / (H - HORIZON - 1)),
            (0, HORIZON, W, H))
    c.fill(sd_ellipse(240, 175, 260, 26), (46, 125, 34))    # the fairway's far edge
    c.fill(sd_ellipse(330, 200, 110, 30), (88, 185, 71))    # the green
    c.fill(sd_ellipse(120, 232, 55, 14), (233, 217, 166))   # a bunker
    c.fill(sd_ellipse(352, 200, 8, 3), (13, 59, 8))         # the hole
    c.fill(sd_segment(352, 200, 352, 120, 1.5), (244, 244, 244))
    c.fill(sd_polygon([(353, 120), (392, 132), (353, 144)]), (226, 58, 46))
    c.fill(sd_circle(300, 214, 6), (255, 255, 255))
    letter(c, "PEBRIX", 43, 27, 54, 9, (0, 0, 0), shadow=(3, 3, 0.5), spacing=2.0)
    letter(c, "PEBRIX", 40, 24, 54, 9, (255, 255, 255), spacing=2.0)
    letter(c, "THE GOLF SLIDING TILE GAME", 44, 94, 11, 2.0, (11, 45, 6), spacing=2.0)
    letter(c, "SETUP IS GETTING THE COURSE READY", 40, 277, 8, 1.5, (255, 255, 255), spacing=2.0)
    return c


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: splash.py <output file>")
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    splash().save_bmp(sys.argv[1])
