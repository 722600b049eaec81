"""A small anti-aliased rasteriser: a canvas of RGB floats, shapes given by signed distance,
tileable noise, and 24-bit BMP output. Standard library only."""

import math
import struct


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def _hash(ix, iy, seed):
    n = (int(ix) * 374761393 + int(iy) * 668265263 + int(seed * 1000) * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, scale, seed=0, period=None):
    """Smooth value noise in 0..1; with `period` (in pixels, a multiple of `scale`) it tiles."""
    fx, fy = x / scale, y / scale
    ix, iy = math.floor(fx), math.floor(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    p = None if period is None else int(period // scale)

    def h(a, b):
        if p:
            a, b = a % p, b % p
        return _hash(a, b, seed)

    top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx
    bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx
    return top + (bottom - top) * ty


def fractal(x, y, scale, seed=0, period=None, octaves=3):
    total, weight, amp = 0.0, 0.0, 1.0
    for o in range(octaves):
        total += noise(x, y, scale, seed + o * 17, period) * amp
        weight += amp
        amp *= 0.5
        scale /= 2
        if scale < 1:
            break
    return total / weight


# Signed distances: negative inside.

def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        k = math.hypot(u / rx, v / ry)
        return (k - 1.0) * min(rx, ry)
    return d


def sd_segment(ax, ay, bx, by, r):
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy or 1e-9

    def d(x, y):
        t = clamp(((x - ax) * vx + (y - ay) * vy) / ll)
        return math.hypot(x - ax - vx * t, y - ay - vy * t) - r
    return d


def sd_round_rect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def sd_polygon(points):
    """Convex or not: exact distance to the edges, sign by the even-odd rule."""
    n = len(points)

    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            ll = vx * vx + vy * vy or 1e-9
            t = clamp(((x - ax) * vx + (y - ay) * vy) / ll)
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / (vy or 1e-9):
                inside = not inside
        return -best if inside else best
    return d


def bezier(points, steps=24):
    """Points along a Catmull-Rom spline through `points`."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                   + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(colour) for _ in range(width * height)]

    def get(self, x, y):
        return tuple(self.px[y * self.w + x])

    def set(self, x, y, c):
        self.px[y * self.w + x] = list(c)

    def blend(self, x, y, c, a):
        if a <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        if a >= 1:
            p[0], p[1], p[2] = c[0], c[1], c[2]
        else:
            p[0] += (c[0] - p[0]) * a
            p[1] += (c[1] - p[1]) * a
            p[2] += (c[2] - p[2]) * a

    def shade(self, fn, box=None):
        """Every pixel in `box` becomes fn(x, y, old colour)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                i = y * self.w + x
                self.px[i] = list(fn(x, y, tuple(self.px[i])))

    def fill(self, sd, colour, box=None, alpha=1.0, soft=1.0):
        """Paints the inside of a signed-distance shape, anti-aliased over `soft` pixels.
        `colour` is a colour or a function (x, y) -> colour."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        fn = colour if callable(colour) else None
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                d = sd(x + 0.5, y + 0.5)
                if d > soft:
                    continue
                a = clamp(0.5 - d / soft) * alpha
                if a > 0:
                    self.blend(x, y, fn(x, y) if fn else colour, a)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if 0 <= x + ox < self.w and 0 <= y + oy < self.h:
                    self.px[(y + oy) * self.w + x + ox] = list(other.px[y * other.w + x])

    def crop(self, x0, y0, w, h):
        out = Canvas(w, h)
        for y in range(h):
            for x in range(w):
                out.px[y * w + x] = list(self.px[(y + y0) * self.w + x + x0])
        return out

    def copy(self):
        return self.crop(0, 0, self.w, self.h)

    def save_bmp(self, path):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for x in range(self.w):
                r, g, b = self.px[y * self.w + x]
                line += bytes((int(clamp(b, 0, 255) + 0.5), int(clamp(g, 0, 255) + 0.5), int(clamp(r, 0, 255) + 0.5)))
            line += b"\0" * (row - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + data)


def shadow(canvas, sd, offset=(3, 3), strength=0.35, blur=3.0, box=None):
    """A soft drop shadow of a shape."""
    ox, oy = offset
    canvas.fill(lambda x, y: sd(x - ox, y - oy), (0, 0, 0), box=box, alpha=strength, soft=blur)


class Field:
    """Distance to a set of polylines, kept only near them: cheap to build stroke by stroke."""

    def __init__(self, width, height, reach):
        self.w, self.h, self.reach = width, height, reach
        self.d = [1e9] * (width * height)
        self.box = [width, height, 0, 0]  # where any line came near

    def add_polyline(self, points):
        reach = self.reach
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            vx, vy = bx - ax, by - ay
            ll = vx * vx + vy * vy or 1e-9
            x0 = max(0, int(min(ax, bx) - reach))
            x1 = min(self.w, int(max(ax, bx) + reach) + 2)
            y0 = max(0, int(min(ay, by) - reach))
            y1 = min(self.h, int(max(ay, by) + reach) + 2)
            b = self.box
            b[0], b[1], b[2], b[3] = min(b[0], x0), min(b[1], y0), max(b[2], x1), max(b[3], y1)
            for y in range(y0, y1):
                py = y + 0.5
                base = y * self.w
                for x in range(x0, x1):
                    px = x + 0.5
                    t = ((px - ax) * vx + (py - ay) * vy) / ll
                    t = 0.0 if t < 0 else 1.0 if t > 1 else t
                    dd = math.hypot(px - ax - vx * t, py - ay - vy * t)
                    if dd < self.d[base + x]:
                        self.d[base + x] = dd

    def at(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.d[y * self.w + x]
        return 1e9


def paint_field(canvas, field, radius, colour, alpha=1.0, offset=(0, 0), soft=1.0):
    """Fills where the field is within `radius` of its lines (shifted by `offset`)."""
    ox, oy = offset
    fn = colour if callable(colour) else None
    x0, y0, x1, y1 = field.box
    for y in range(max(0, y0 + oy), min(canvas.h, y1 + oy)):
        for x in range(max(0, x0 + ox), min(canvas.w, x1 + ox)):
            d = field.at(x - ox, y - oy) - radius
            if d > soft:
                continue
            a = clamp(0.5 - d / soft) * alpha
            if a > 0:
                canvas.blend(x, y, fn(x, y) if fn else colour, a)
