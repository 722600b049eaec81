"""The golf hole the board is cut from (a 320 x 240 picture, 4 x 3 tiles of 80), its tiles, the
board background with the flag under cell 7, the course view and the (hidden) wall tile.

The hole runs from the tee in the bottom-right corner up the right side, across the top and down
into the green at the hole cell. The trees tiles (cells 1 and 13 of the finished board) must be
the same image, so their rough is a texture that repeats every 80 pixels and nothing else
reaches into those two cells."""

import functools
import math

from raster import (Canvas, clamp, fractal, mix, noise, sd_circle, sd_ellipse, sd_polygon,
                    sd_round_rect, sd_segment, smoothstep, shadow, bezier, Field, paint_field, _hash)
from lettering import letter

TILE = 80
ROUGH = (60, 124, 50)
FAIRWAY = (116, 182, 72)
GREEN = (124, 200, 88)
FRINGE = (96, 164, 66)
SAND = (230, 212, 158)
WATER = (48, 112, 166)
HOLE = (124, 126)  # the cup, inside cell 7 of the board (column 2, row 2)

FAIRWAY_PATH = [(282, 222), (281, 170), (279, 110), (276, 58), (252, 36), (200, 32),
                (150, 36), (122, 50), (116, 78), (119, 104)]


@functools.lru_cache(maxsize=None)
def rough_colour(x, y):
    # Period 80 in both directions: the trees tiles, cut at multiples of 80, come out equal.
    n = fractal(x, y, 20, seed=3, period=TILE, octaves=2)
    grain = _hash(x % TILE, y % TILE, 9)
    k = 0.86 + 0.24 * n + 0.06 * grain
    return (ROUGH[0] * k, ROUGH[1] * k, ROUGH[2] * k)


def fairway_colour(x, y):
    stripe = 1.0 if ((x + y) // 10) % 2 else 0.93
    k = stripe * (0.97 + 0.06 * _hash(x, y, 4))
    return (FAIRWAY[0] * k, FAIRWAY[1] * k, FAIRWAY[2] * k)


def draw_tree(c, cx, cy, r, seed):
    box = (cx - r - 2, cy - r - 2, cx + r + 9, cy + r + 9)
    shadow(c, sd_circle(cx, cy, r), offset=(5, 5), strength=0.45, blur=4, box=box)
    hx, hy = cx - r * 0.35, cy - r * 0.4

    def leaves(x, y):
        d = math.hypot(x - hx, y - hy) / (r * 1.5)
        # Relative to the tree, so that a tree drawn twice comes out the same.
        u, v = x - cx + 100, y - cy + 100
        n = noise(u, v, 4, seed) * 0.5 + noise(u, v, 2, seed + 1) * 0.5
        k = clamp(1.15 - d) * 0.75 + 0.35 + (n - 0.5) * 0.35
        return (28 + 40 * k, 70 + 72 * k, 30 + 30 * k)
    c.fill(sd_circle(cx, cy, r), leaves, box=box)


def draw_trees_tile(c, ox, oy):
    for (x, y, r, seed) in [(26, 30, 17, 11), (52, 20, 12, 12), (50, 50, 16, 13), (18, 58, 10, 14)]:
        draw_tree(c, ox + x, oy + y, r, seed)


def draw_bunker(c, shapes):
    def sd(x, y):
        return min(s(x, y) for s in shapes)
    xs = [0, c.w]
    box = (0, 0, c.w, c.h)

    def sand(x, y):
        inner = -sd(x + 2.5, y + 2.5)  # the lip throws a shadow on the sand below it
        k = 0.92 + 0.08 * _hash(x, y, 21) - 0.22 * (1 - smoothstep(0, 4, inner))
        return (SAND[0] * k, SAND[1] * k, SAND[2] * k)
    return sd, sand, box, xs


def fill_bunker(c, shapes, box):
    def sd(x, y):
        return min(s(x, y) for s in shapes)
    c.fill(lambda x, y: sd(x, y) - 2, (40, 96, 40), box=box, alpha=0.55, soft=2.5)

    def sand(x, y):
        lip = smoothstep(0, 5, -sd(x - 2.0, y - 2.0) + 1)
        k = 0.93 + 0.09 * _hash(x, y, 21) - 0.20 * (1 - lip)
        return (SAND[0] * k, SAND[1] * k, SAND[2] * k)
    c.fill(sd, sand, box=box)


def draw_green(c, with_ball):
    gx, gy = 120, 124
    box = (80, 80, 160, 160)
    c.fill(sd_ellipse(gx, gy, 38, 33, 0.15), FRINGE, box=box, soft=2)

    def turf(x, y):
        d = math.hypot(x - gx + 10, y - gy + 10) / 48
        k = 1.06 - 0.14 * d + 0.03 * _hash(x, y, 31)
        return (GREEN[0] * k, GREEN[1] * k, GREEN[2] * k)
    c.fill(sd_ellipse(gx, gy, 33, 28, 0.15), turf, box=box)
    hx, hy = HOLE
    draw_cup(c, hx, hy, box)
    if with_ball:
        c.fill(sd_circle(hx + 1.2, hy + 1.6, 4.2), (0, 0, 0), box=box, alpha=0.35, soft=1.5)

        def ball(x, y):
            d = math.hypot(x - hx + 1.4, y - hy + 1.6) / 5.0
            k = clamp(1.05 - 0.45 * d, 0.55, 1.0)
            return (250 * k, 250 * k, 244 * k)
        c.fill(sd_circle(hx, hy, 3.9), ball, box=box)
    draw_flag(c, hx, hy, box)


def draw_cup(c, hx, hy, box):
    # The flag's shadow falls away from the sun in the top left.
    c.fill(sd_segment(hx, hy, hx + 20, hy + 12, 0.8), (0, 0, 0), box=box, alpha=0.25)
    c.fill(sd_polygon([(hx + 20, hy + 12), (hx + 34, hy + 14), (hx + 24, hy + 20)]), (0, 0, 0), box=box, alpha=0.18)
    c.fill(sd_ellipse(hx, hy, 5.2, 4.2), (18, 26, 16), box=box)


def draw_flag(c, hx, hy, box):
    top = hy - 36
    c.fill(sd_segment(hx, hy - 1, hx, top, 0.9), (236, 236, 226), box=box)
    c.fill(sd_segment(hx + 0.6, hy - 1, hx + 0.6, top, 0.3), (150, 150, 140), box=box)

    def cloth(x, y):
        k = 1.0 - 0.25 * clamp((x - hx) / 22)
        return (214 * k, 36 * k, 40 * k)
    c.fill(sd_polygon([(hx + 1, top), (hx + 23, top + 6 + 1.5 * math.sin(1)), (hx + 1, top + 12)]), cloth, box=box)


def draw_water(c):
    box = (0, 100, 80, 240)
    shapes = [sd_ellipse(40, 184, 30, 38, 0.1), sd_ellipse(34, 142, 20, 18)]

    def sd(x, y):
        return min(s(x, y) for s in shapes)
    c.fill(lambda x, y: sd(x, y) - 3, (44, 92, 44), box=box, alpha=0.6, soft=2)

    def water(x, y):
        depth = clamp(-sd(x, y) / 18)
        ripple = 0.5 + 0.5 * math.sin((x * 0.9 + y * 0.35) * 0.55 + noise(x, y, 9, 41) * 6)
        k = 0.82 + 0.22 * depth
        col = (WATER[0] * k, WATER[1] * k, WATER[2] * k)
        return mix(col, (150, 196, 226), 0.22 * ripple * (0.4 + 0.6 * depth))
    c.fill(sd, water, box=box)


def draw_tee(c):
    box = (250, 186, 316, 236)
    shadow(c, sd_round_rect(262, 196, 302, 230, 5), offset=(2, 2), strength=0.3, blur=2, box=box)
    c.fill(sd_round_rect(262, 196, 302, 230, 5), lambda x, y: tuple(v * (1.0 + 0.05 * (((y // 4) % 2))) for v in (134, 198, 86)), box=box)
    for mx, col in [(269, (40, 90, 200)), (295, (40, 90, 200))]:
        c.fill(sd_circle(mx + 1, 205, 2.8), (0, 0, 0), box=box, alpha=0.3)

        def marker(x, y, mx=mx, col=col):
            k = clamp(1.1 - 0.5 * math.hypot(x - mx + 1, y - 203) / 3)
            return tuple(v * k for v in col)
        c.fill(sd_circle(mx, 204, 2.8), marker, box=box)


def draw_shrub(c, x, y, r, seed):
    draw_tree(c, x, y, r, seed)


def draw_course(with_ball=True):
    c = Canvas(320, 240)
    c.shade(lambda x, y, old: rough_colour(x, y))
    # Fairway: a wide band along the path, a darker first cut around it.
    path = bezier(FAIRWAY_PATH, 16)
    field = Field(c.w, c.h, 30)
    field.add_polyline(path)
    paint_field(c, field, 25, lambda x, y: mix(rough_colour(x, y), FAIRWAY, 0.45), soft=2)
    paint_field(c, field, 21, fairway_colour, soft=1.5)
    draw_green(c, with_ball)
    fill_bunker(c, [sd_ellipse(190, 116, 21, 13, -0.3), sd_ellipse(211, 128, 17, 11, 0.2)], (160, 90, 240, 150))
    fill_bunker(c, [sd_ellipse(114, 188, 27, 11, -0.15)], (80, 168, 160, 210))
    draw_water(c)
    draw_tee(c)
    # A few shrubs along the top and right, clear of the two trees cells.
    for (x, y, r, seed) in [(214, 66, 7, 51), (228, 70, 5, 52), (306, 14, 8, 53), (168, 64, 5, 54),
                            (52, 108, 8, 55), (62, 120, 5, 56), (306, 132, 6, 57), (248, 214, 6, 58)]:
        draw_shrub(c, x, y, r, seed)
    draw_trees_tile(c, 0, 0)
    draw_trees_tile(c, 160, 160)
    # Both trees cells must be one image: nothing else may reach into either of them.
    a, b = c.crop(0, 0, TILE, TILE), c.crop(2 * TILE, 2 * TILE, TILE, TILE)
    worst = max(abs(p - q) for pa, pb in zip(a.px, b.px) for p, q in zip(pa, pb))
    assert worst < 0.01, "the two trees cells of the course differ"
    c.paste(a, 2 * TILE, 2 * TILE)  # the same to the last bit, rounding included
    return c


def bevel(tile):
    """A faint edge so a tile reads as a piece during play; the finished picture still joins."""
    w, h = tile.w, tile.h
    for x in range(w):
        tile.blend(x, 0, (255, 255, 230), 0.22)
        tile.blend(x, h - 1, (0, 0, 0), 0.28)
    for y in range(h):
        tile.blend(0, y, (255, 255, 230), 0.22)
        tile.blend(w - 1, y, (0, 0, 0), 0.28)
    return tile


# Home of each tile picture in the finished layout, as (column, row, columns wide).
TILE_HOMES = {
    "tile_trees": (1, 1, 1), "tile02": (2, 1, 1), "tile03": (3, 1, 2), "tile06": (1, 2, 1),
    "tile09": (2, 2, 1), "tile08": (3, 2, 1), "tile11": (1, 3, 1), "tile12": (2, 3, 1),
    "tile14": (4, 3, 1),
}


def tiles(course):
    out = {}
    for name, (col, row, span) in TILE_HOMES.items():
        out[name] = bevel(course.crop((col - 1) * TILE, (row - 1) * TILE, span * TILE, TILE))
    return out


@functools.lru_cache(maxsize=None)
def leather(x, y):
    n = noise(x, y, 6, 71) * 0.6 + _hash(x, y, 72) * 0.4
    k = 0.9 + 0.18 * n
    return (22 * k, 58 * k, 30 * k)


GOLD = (214, 182, 96)


def frame(width):
    """The board's surround: leather, a gilt line round the well, the counter panel."""
    c = Canvas(width, 284)
    c.shade(lambda x, y, old: leather(x, y))
    c.fill(lambda x, y: abs(sd_round_rect(14, 14, 350, 270, 6)(x, y)) - 1.2, GOLD, box=(10, 10, 355, 275))
    # Shadow inside the well, cast by its top-left lip.
    c.fill(sd_round_rect(18, 18, 346, 266, 3), (8, 20, 10), box=(16, 16, 348, 268))
    return c


def panel(c):
    box = (352, 10, 464, 276)
    c.fill(sd_round_rect(358, 16, 456, 268, 8), (0, 0, 0), box=box, alpha=0.35, soft=3)
    c.fill(sd_round_rect(356, 14, 454, 266, 8), lambda x, y: mix(leather(x, y), (44, 104, 52), 0.55), box=box)
    c.fill(lambda x, y: abs(sd_round_rect(356, 14, 454, 266, 8)(x, y)) - 1.0, GOLD, box=box)
    # The window behind the stroke counter.
    c.fill(sd_round_rect(364, 60, 444, 90, 5), (8, 26, 12), box=box)
    c.fill(lambda x, y: abs(sd_round_rect(364, 60, 444, 90, 5)(x, y)) - 0.7, (120, 150, 100), box=box, alpha=0.7)
    letter(c, "PAR 36", 405, 104, 11, 2.4, GOLD, centre=True, shadow=(1, 1, 0.6))
    # A ball on a tee.
    bx, by = 405, 160
    c.fill(sd_polygon([(398, 178), (412, 178), (407, 190), (406.5, 206), (403.5, 206), (403, 190)]), (226, 196, 120), box=box)
    shadow(c, sd_circle(bx, by, 17), offset=(3, 4), strength=0.45, blur=4, box=box)

    def ball(x, y):
        d = math.hypot(x - bx + 6, y - by + 7) / 30
        dimple = 0.06 * (1 if (int(x) // 3 + int(y) // 3) % 2 else 0)
        k = clamp(1.08 - 0.55 * d - dimple, 0.45, 1.0)
        return (252 * k, 252 * k, 246 * k)
    c.fill(sd_circle(bx, by, 17), ball, box=box)


def ghost_slot(c, course):
    """The empty place, wherever it is: a dark slot with a trace of the picture, so that it
    never passes for a tile. The flag stands in the hole's slot (cell 7), where the ball goes."""
    for y in range(240):
        for x in range(320):
            c.set(x + 22, y + 22, mix((14, 36, 18), course.get(x, y), 0.18))
    hx, hy = HOLE[0] + 22, HOLE[1] + 22
    hole_cell = (22 + TILE, 22 + TILE, 22 + 2 * TILE, 22 + 2 * TILE)
    # A rim of light round the cup, or it would vanish in the dark slot.
    c.fill(lambda x, y: abs(sd_ellipse(hx, hy, 6.4, 5.2)(x, y)) - 0.6, FRINGE, box=hole_cell, alpha=0.8)
    draw_cup(c, hx, hy, hole_cell)
    draw_flag(c, hx, hy, hole_cell)
    # Inner shadow along the top and left of the well.
    for y in range(22, 262):
        for x in range(22, 342):
            d = min(x - 22, y - 22)
            if d < 6:
                c.blend(x, y, (0, 0, 0), 0.35 * (1 - d / 6))


def board_background(course_without_ball):
    c = frame(464)
    ghost_slot(c, course_without_ball)
    panel(c)
    return c


def course_view(course):
    # Cut from a whole board so that the left edge of the counter panel stays where it was.
    c = frame(464)
    panel(c)
    c = c.crop(0, 0, 364, 284)
    c.paste(course, 22, 22)
    letter(c, "THE FINISHED COURSE", 182, 272, 7, 1.6, GOLD, centre=True, spacing=1.8)
    return c


def wall():
    c = Canvas(80, 80)

    def stone(x, y):
        row = y // 20
        off = 20 if row % 2 else 0
        bx = ((x + off) % 40)
        edge = min(bx, 40 - bx, y % 20, 20 - y % 20)
        k = 0.75 + 0.2 * fractal(x, y, 8, 81) + (0.0 if edge > 1 else -0.35)
        return (140 * k, 132 * k, 118 * k)
    c.shade(lambda x, y, old: stone(x, y))
    return c
