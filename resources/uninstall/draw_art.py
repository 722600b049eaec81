#!/usr/bin/env python3
"""Draws the uninstaller's pictures: the removal dialog's side picture (bitmap 134), the stage
check mark (bitmap 163) and the program icon (icon 164, every size of ../common/iconfile.py).

Plain Python with no imaging library, so every build machine draws them; the build runs it:
    python3 draw_art.py <output folder>
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))

import iconfile  # noqa: E402


class Canvas:
    """An RGBA raster drawn at a multiple of its size, then averaged down (cheap anti-aliasing)."""

    def __init__(self, width, height, scale=4, background=(0, 0, 0, 0)):
        self.w, self.h, self.s = width, height, scale
        self.px = [list(background) for _ in range(width * scale * height * scale)]

    def _blend(self, x, y, colour):
        if 0 <= x < self.w * self.s and 0 <= y < self.h * self.s:
            p = self.px[y * self.w * self.s + x]
            a = colour[3] / 255.0
            for i in range(3):
                p[i] = round(p[i] * (1 - a) + colour[i] * a)
            p[3] = max(p[3], colour[3])

    def fill(self, inside, colour_at):
        """Paints every fine pixel whose centre (in output units) satisfies inside(x, y)."""
        s = self.s
        for fy in range(self.h * s):
            y = (fy + 0.5) / s
            for fx in range(self.w * s):
                x = (fx + 0.5) / s
                if inside(x, y):
                    self._blend(fx, fy, colour_at(x, y))

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, lambda x, y: colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  colour if callable(colour) else (lambda x, y: colour))

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            n = len(points)
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    hit = not hit
            return hit
        self.fill(inside, lambda x, y: colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)],
                     colour)

    def pixels(self):
        """The output raster, top row first, as (r, g, b, a) tuples."""
        s, out = self.s, []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                acc = [0, 0, 0, 0]
                for sy in range(s):
                    for sx in range(s):
                        p = self.px[(y * s + sy) * self.w * s + x * s + sx]
                        for i in range(4):
                            acc[i] += p[i]
                row.append(tuple(round(v / (s * s)) for v in acc))
            out.append(row)
        return out


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def bmp24(rows):
    """A bottom-up 24-bit BMP file of the opaque raster."""
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, _ in row:
            line += bytes((b, g, r))
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54) + header + data


def bmp4(rows, palette):
    """A bottom-up 4-bit BMP of a raster of palette indexes. A colour table lets the program map
    the light grey (192, 192, 192) to the dialog's face colour when it loads the picture."""
    h, w = len(rows), len(rows[0])
    stride = ((w + 1) // 2 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < w else 0
            line.append(hi << 4 | lo)
        data += line + b"\0" * (stride - len(line))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + b"\0" * 4 * (16 - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    offset = 14 + len(header) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + table + data


def side_picture():
    """Bitmap 134: a neutral removal motif that suits any product, an arrow rising out of an
    open box on a blue ground (setup's page picture shows the arrow going in)."""
    w, h = 100, 200
    c = Canvas(w, h, scale=3)
    c.fill(lambda x, y: True, lambda x, y: mix((12, 24, 96, 255), (48, 116, 214, 255), y / 200.0))
    c.ellipse(50, 146, 56, 60, (90, 160, 240, 70))                         # glow behind the box
    c.polygon([(12, 132), (4, 108), (38, 92), (50, 114)], (176, 176, 180, 255))   # left flap
    c.polygon([(88, 132), (96, 108), (62, 92), (50, 114)], (160, 160, 166, 255))  # right flap
    c.polygon([(12, 132), (50, 114), (88, 132), (50, 150)], (36, 38, 56, 255))    # the opening
    c.polygon([(38, 128), (62, 128), (62, 52), (38, 52)],                         # shaft
              (236, 246, 255, 255))
    c.polygon([(22, 56), (78, 56), (50, 14)], (120, 224, 255, 255))               # head, upwards
    c.polygon([(12, 132), (50, 150), (50, 190), (12, 172)], (226, 226, 230, 255))  # front left
    c.polygon([(50, 150), (88, 132), (88, 172), (50, 190)], (146, 146, 154, 255))  # front right
    c.line(50, 150, 50, 190, 0.8, (90, 90, 100, 255))
    c.line(12, 132, 50, 150, 0.8, (90, 90, 100, 255))
    c.line(50, 150, 88, 132, 0.8, (90, 90, 100, 255))
    return c.pixels()


def check_mark():
    """Bitmap 163: a green tick on the dialog's face grey (palette index 0)."""
    w, h = 10, 10
    c = Canvas(w, h, scale=4, background=(192, 192, 192, 255))
    c.line(1.2, 5.2, 4.0, 8.2, 2.2, (0, 128, 0, 255))
    c.line(4.0, 8.2, 8.8, 1.6, 2.2, (0, 128, 0, 255))
    palette = [(192, 192, 192), (0, 128, 0), (64, 160, 64), (128, 176, 128), (0, 96, 0)]
    rows = []
    for row in c.pixels():
        out = []
        for r, g, b, _ in row:
            out.append(min(range(len(palette)),
                           key=lambda i: sum((palette[i][k] - (r, g, b)[k]) ** 2 for k in range(3))))
        rows.append(out)
    return bmp4(rows, palette)


def icon_image(size):
    """Icon 164: a golf ball on a green disc with a red removal badge."""
    # Fewer samples per pixel for the large image: its edges are smooth at 2, and 4 would take
    # the build seconds.
    c = Canvas(size, size, scale=4 if size <= 48 else 2)
    u = size / 32.0
    c.ellipse(15 * u, 16 * u, 14 * u, 14 * u, (30, 110, 44, 255))
    c.ellipse(15 * u, 16 * u, 12.5 * u, 12.5 * u,
              lambda x, y: mix((92, 180, 80, 255), (40, 128, 52, 255), y / size))
    c.ellipse(14 * u, 15 * u, 7.5 * u, 7.5 * u, (180, 184, 190, 255))       # ball edge
    c.ellipse(13.6 * u, 14.6 * u, 6.8 * u, 6.8 * u, (250, 250, 250, 255))
    if size >= 32:
        for dx, dy in ((-3, -2), (0, -3.5), (3, -2), (-2, 1.5), (1.5, 1), (-0.5, 4.5), (3.5, 3.5)):
            c.ellipse((13.6 + dx) * u, (14.6 + dy) * u, 0.9 * u, 0.9 * u, (204, 208, 214, 255))
    c.ellipse(24 * u, 24 * u, 7 * u, 7 * u, (150, 20, 20, 255))            # badge
    c.ellipse(24 * u, 24 * u, 6 * u, 6 * u, (222, 48, 40, 255))
    c.rect(20.2 * u, 22.8 * u, 27.8 * u, 25.2 * u, (255, 255, 255, 255))    # minus
    return c.pixels()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_art.py <output folder>")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "side.bmp"), "wb") as f:
        f.write(bmp24(side_picture()))
    with open(os.path.join(out, "check.bmp"), "wb") as f:
        f.write(check_mark())
    iconfile.write_icon(os.path.join(out, "uninstall.ico"), icon_image)


if __name__ == "__main__":
    main()
