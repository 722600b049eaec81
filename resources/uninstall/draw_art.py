#!/usr/bin/env python3
"""Draws the uninstaller's pictures: the removal dialog's side picture (bitmap 134), the stage
check mark (bitmap 163) and the program icon (icon 164, 32x32 and 16x16).

Plain Python with no imaging library, so every build machine draws them; the build runs it:
    python3 draw_art.py <output folder>
"""
import math
import os
import struct
import sys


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


def ico(images):
    """An icon file of 32-bit images with alpha plus the AND mask older systems use."""
    entries, blobs = b"", b""
    offset = 6 + 16 * len(images)
    for rows in images:
        h, w = len(rows), len(rows[0])
        xor = bytearray()
        for row in reversed(rows):
            for r, g, b, a in row:
                xor += bytes((b, g, r, a))
        mask_stride = ((w + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x, (_, _, _, a) in enumerate(row):
                if a < 128:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blob = header + xor + mask
        entries += struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + entries + blobs


def side_picture():
    """Bitmap 134: an evening course, the flag being pulled from the last hole."""
    w, h = 100, 200
    c = Canvas(w, h, scale=3)
    sky_top, sky_low = (24, 44, 104, 255), (236, 164, 92, 255)
    c.fill(lambda x, y: True, lambda x, y: mix(sky_top, sky_low, min(1.0, y / 120.0)))
    c.ellipse(70, 104, 16, 16, (255, 226, 150, 255))                       # low sun
    c.ellipse(20, 150, 70, 40, (54, 112, 58, 255))                         # far hill
    c.ellipse(90, 160, 60, 34, (44, 98, 50, 255))
    fairway = lambda x, y: y > 128 + 6 * math.sin(x / 16.0)
    c.fill(fairway, lambda x, y: mix((70, 150, 64, 255), (30, 96, 40, 255), (y - 128) / 72.0))
    for i in range(7):                                                     # mowing stripes
        y0 = 140 + i * 9
        c.fill(lambda x, y, y0=y0: fairway(x, y) and y0 <= y < y0 + 4,
               lambda x, y: (255, 255, 255, 18))
    c.ellipse(46, 168, 30, 9, (96, 178, 84, 255))                          # green
    c.ellipse(46, 168, 5, 2.2, (16, 30, 16, 255))                          # the hole
    c.line(58, 166, 70, 96, 1.6, (236, 236, 226, 255))                     # lifted pin, tilted
    c.polygon([(70, 96), (88, 104), (68, 110)], (214, 40, 40, 255))        # its flag
    c.ellipse(28, 176, 3.2, 3.2, (250, 250, 250, 255))                     # the ball
    c.ellipse(27.2, 175.2, 1.0, 1.0, (255, 255, 255, 255))
    c.line(6, 194, 94, 194, 0.8, (255, 255, 255, 60))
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
    c = Canvas(size, size, scale=4)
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
    with open(os.path.join(out, "uninstall.ico"), "wb") as f:
        f.write(ico([icon_image(32), icon_image(16)]))


if __name__ == "__main__":
    main()
