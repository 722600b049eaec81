"""The game's other pictures: the stroke heading, the results scene, the splash with its
lettered band, the golfer of the rules page and the maker's logo."""

import math

from raster import (Canvas, clamp, fractal, mix, noise, sd_circle, sd_ellipse, sd_polygon,
                    sd_round_rect, sd_segment, smoothstep, shadow, _hash)
from lettering import letter
from course import GOLD, leather, draw_tree

SKY_TOP = (92, 150, 214)
SKY_LOW = (196, 224, 240)


def sky(c, horizon):
    # The whole height, so that no gap is left under a low hill line.
    c.shade(lambda x, y, old: mix(SKY_TOP, SKY_LOW, clamp(y / horizon)))


def hills(c, base, amp, colour, seed, freq=0.02):
    def top(x):
        return base - amp * (0.6 * math.sin(x * freq + seed) + 0.4 * math.sin(x * freq * 2.3 + seed * 2))
    for x in range(c.w):
        t = top(x)
        for y in range(max(0, int(t) - 1), c.h):
            a = clamp(y + 1 - t)
            k = 0.92 + 0.1 * _hash(x, y, seed)
            c.blend(x, y, (colour[0] * k, colour[1] * k, colour[2] * k), a)


def tree_line(c, y, count, seed, colour=(40, 96, 52), size=(8, 14)):
    for i in range(count):
        x = (i + 0.5) * c.w / count + (noise(i, 0, 1, seed) - 0.5) * 20
        r = size[0] + (size[1] - size[0]) * noise(i, 3, 1, seed + 1)
        c.fill(sd_ellipse(x, y - r * 0.8, r * 0.75, r), lambda px, py, r=r, x=x: mix(colour, (90, 150, 80), clamp((x - px) / r * 0.5 + 0.2)),
               box=(x - r - 2, y - 2 * r - 2, x + r + 2, y + 2))


def flag(c, x, y, height, cloth=(214, 36, 40)):
    box = (x - height * 0.2 - 2, y - height - 2, x + height * 0.6 + 2, y + height * 0.1 + 2)
    c.fill(sd_segment(x, y, x, y - height, 1.1), (240, 240, 232), box=box)
    top = y - height
    c.fill(sd_polygon([(x + 1, top), (x + height * 0.55, top + height * 0.17), (x + 1, top + height * 0.34)]), cloth, box=box)
    c.fill(sd_ellipse(x, y, height * 0.16, height * 0.05), (20, 30, 20), box=box)


def ball(c, x, y, r):
    def shade(px, py):
        d = math.hypot(px - x + r * 0.4, py - y + r * 0.45) / (r * 2)
        return tuple(v * clamp(1.1 - 0.6 * d, 0.5, 1) for v in (252, 252, 246))
    c.fill(sd_circle(x + r * 0.25, y + r * 0.3, r), (0, 0, 0), alpha=0.3, soft=2)
    c.fill(sd_circle(x, y, r), shade)


def stroke_heading():
    """The heading over the counter: lettering on the panel of the board background."""
    c = Canvas(85, 32)
    c.shade(lambda x, y, old: mix(leather(x + 364, y + 29), (44, 104, 52), 0.55))
    letter(c, "STROKES", 42.5, 10, 12, 2.6, lambda x, y: mix((255, 236, 170), GOLD, y / 24),
           centre=True, shadow=(1, 1, 0.7), spacing=1.4)
    return c


def results_scene():
    c = Canvas(328, 209, (38, 112, 46))
    sky(c, 70)
    # Sun with a soft halo.
    c.fill(sd_circle(262, 26, 26), (255, 248, 214), alpha=0.25, soft=14)
    c.fill(sd_circle(262, 26, 12), (255, 246, 200))
    hills(c, 64, 6, (92, 150, 98), 1.3, 0.018)
    tree_line(c, 72, 14, 7)
    hills(c, 86, 8, (88, 164, 70), 2.1, 0.012)
    # The green, the flag and the ball just dropped in.
    c.fill(sd_ellipse(164, 96, 118, 14), (122, 196, 88), box=(40, 80, 290, 112))
    flag(c, 176, 96, 44)
    ball(c, 150, 98, 3.6)
    # The plain band the texts stand on, with a gilt rule along its top.
    c.shade(lambda x, y, old: (38 * (0.96 + 0.04 * ((x + y) // 6 % 2)), 112, 46), (0, 108, 328, 209))
    c.fill(lambda x, y: abs(y + 0.5 - 108.5) - 1.0, GOLD, box=(0, 106, 328, 111))
    c.fill(lambda x, y: abs(y + 0.5 - 112.5) - 0.5, (0, 0, 0), box=(0, 111, 328, 114), alpha=0.25)
    return c


def splash():
    c = Canvas(412, 320)
    sky(c, 120)
    c.fill(sd_circle(320, 44, 40), (255, 248, 214), alpha=0.25, soft=20)
    c.fill(sd_circle(320, 44, 18), (255, 246, 200))
    for cx, cy, w in [(90, 40, 40), (140, 30, 26), (230, 58, 34)]:
        c.fill(sd_ellipse(cx, cy, w, 9), (255, 255, 255), alpha=0.75, soft=6)
        c.fill(sd_ellipse(cx + w * 0.3, cy - 6, w * 0.5, 8), (255, 255, 255), alpha=0.75, soft=6)
    hills(c, 112, 10, (96, 150, 110), 0.7, 0.016)
    tree_line(c, 122, 20, 3, size=(7, 12))
    hills(c, 140, 12, (84, 156, 66), 1.9, 0.011)

    # A fairway running to the green in perspective, mown in stripes.
    def fairway(x, y):
        t = (y - 140) / 103.0
        half = 30 + 150 * t
        centre = 206 + 40 * math.sin(t * 2.2)
        inside = abs(x - centre) < half
        stripe = 1.0 if int((x - centre) / (12 + 40 * t)) % 2 else 0.93
        base = (112, 180, 70) if inside else (70, 136, 56)
        k = (stripe if inside else 1.0) * (0.95 + 0.08 * _hash(x, y, 5))
        return (base[0] * k, base[1] * k, base[2] * k)
    c.shade(lambda x, y, old: fairway(x, y) if y >= 142 else old, (0, 140, 412, 243))
    c.fill(sd_ellipse(206, 150, 46, 8), (128, 204, 92), box=(150, 138, 262, 162))
    flag(c, 214, 150, 38)
    c.fill(sd_ellipse(120, 206, 40, 10), (230, 212, 158), box=(70, 190, 170, 222))
    c.fill(sd_ellipse(322, 176, 22, 6), (230, 212, 158), box=(290, 166, 350, 186))
    draw_tree(c, 40, 190, 30, 5)
    draw_tree(c, 76, 214, 18, 6)
    draw_tree(c, 372, 200, 26, 7)
    ball(c, 262, 232, 6)

    # The lettered band along the bottom edge.
    c.shade(lambda x, y, old: mix(leather(x, y), (18, 48, 24), 0.3), (0, 243, 412, 320))
    c.fill(lambda x, y: abs(y + 0.5 - 244) - 1.2, GOLD, box=(0, 241, 412, 247))
    c.fill(lambda x, y: abs(y + 0.5 - 316) - 0.8, GOLD, box=(0, 313, 412, 319))
    letter(c, "PEBRIX", 206, 254, 38, 7.5, lambda x, y: mix((255, 240, 178), (196, 150, 60), (y - 254) / 40),
           outline=((40, 26, 8), 2.2), shadow=(3, 3, 0.6), centre=True, spacing=2.0)
    letter(c, "CLICK HERE TO TEE OFF", 206, 301, 7, 1.5, (232, 240, 220), centre=True, spacing=2.2)
    return c


def golfer():
    """A golfer at the top of the swing, for the rules page."""
    c = Canvas(100, 147)
    sky(c, 100)
    c.shade(lambda x, y, old: tuple(v * (0.95 + 0.08 * _hash(x, y, 3)) for v in (96, 168, 72)) if y >= 100 else old,
            (0, 96, 100, 147))
    hills(c, 100, 3, (84, 156, 66), 0.4, 0.05)
    c.fill(sd_ellipse(52, 137, 32, 5), (0, 0, 0), alpha=0.25, soft=3)
    navy, shirt, skin, white = (44, 56, 104), (204, 46, 52), (236, 192, 156), (246, 246, 240)

    def lit(colour, x0, width):
        # Light from the left: each part darkens towards its right edge.
        return lambda x, y: tuple(v * (1.08 - 0.3 * clamp((x - x0) / width)) for v in colour)

    # Legs: knees flexed, the weight still on the back foot.
    for hip, knee, foot, shade in [((45, 90), (40, 112), (36, 133), 1.0), ((55, 90), (61, 112), (63, 133), 0.85)]:
        col = tuple(v * shade for v in navy)
        c.fill(sd_segment(hip[0], hip[1], knee[0], knee[1], 5.0), col)
        c.fill(sd_segment(knee[0], knee[1], foot[0], foot[1], 4.4), col)
    for fx in (33, 66):
        c.fill(sd_ellipse(fx, 135.5, 7.5, 3.2), (250, 250, 246))
        c.fill(sd_ellipse(fx + 1, 137, 7.5, 1.6), (90, 70, 50))
    # Body turned into the backswing, and the belt.
    torso = sd_polygon([(37, 60), (43, 53), (58, 52), (64, 58), (60, 92), (40, 92)])
    c.fill(torso, lit(shirt, 36, 28))
    c.fill(sd_polygon([(46, 53), (50, 59), (54, 53)]), white)
    c.fill(sd_segment(40.5, 91, 59.5, 91, 1.6), (40, 34, 30))
    c.fill(sd_round_rect(48, 89.5, 52, 92.5, 0.5), (214, 182, 96))
    # Arms folded over the right shoulder, gloved hands on the grip.
    c.fill(sd_segment(41, 60, 49, 72, 3.4), lit(shirt, 38, 16))
    c.fill(sd_segment(49, 72, 61, 42, 3.0), lit(shirt, 46, 18))
    c.fill(sd_segment(60, 59, 66, 50, 3.4), tuple(v * 0.82 for v in shirt))
    c.fill(sd_segment(66, 50, 64, 41, 3.0), tuple(v * 0.82 for v in shirt))
    # The club behind the head, its head up to the left.
    c.fill(sd_segment(63, 39, 20, 13, 1.1), (80, 80, 86))
    c.fill(sd_polygon([(21, 13), (12, 9), (11, 15), (19, 17)]), (168, 168, 178))
    c.fill(sd_circle(62.5, 40, 3.6), white)
    # Head in profile under a white cap.
    c.fill(sd_segment(50, 53, 51, 47, 3.2), tuple(v * 0.92 for v in skin))
    c.fill(sd_ellipse(51, 42, 7.2, 8), lit(skin, 44, 14))
    c.fill(sd_polygon([(57, 42), (60, 45), (57, 46)]), lit(skin, 44, 14))
    c.fill(sd_circle(49, 43, 1.6), tuple(v * 0.8 for v in skin))
    c.fill(sd_polygon([(43, 41), (44, 35), (50, 32), (57, 34), (59, 40)]), lit(white, 42, 18))
    c.fill(sd_polygon([(57, 38), (67, 40), (66, 42), (58, 41)]), (226, 226, 220))
    c.fill(sd_segment(44, 40, 47, 44, 1.2), (90, 60, 40))
    return c


def logo():
    """The maker's logo: a flag on a ball over the name."""
    c = Canvas(136, 98, (250, 248, 240))
    c.fill(sd_round_rect(2, 2, 134, 96, 8), (255, 255, 252))
    c.fill(lambda x, y: abs(sd_round_rect(3, 3, 133, 95, 8)(x, y)) - 0.8, (40, 112, 56))
    c.fill(sd_circle(68, 34, 22), (40, 112, 56))
    c.fill(sd_ellipse(68, 44, 16, 5), (120, 196, 88))
    ball(c, 60, 41, 4.5)
    c.fill(sd_segment(74, 46, 74, 16, 1.1), (250, 250, 244))
    c.fill(sd_polygon([(75, 16), (89, 21), (75, 26)]), (214, 36, 40))
    letter(c, "HALVANE", 68, 62, 13, 2.8, (30, 80, 40), centre=True, spacing=1.3)
    letter(c, "SOFTWARE", 68, 82, 6.5, 1.3, (120, 100, 50), centre=True, spacing=2.4)
    return c
