"""A stroke font for the few words lettered into the pictures: capitals on a 6-unit-high grid,
drawn as round-ended strokes."""

import math

from raster import Field, bezier, paint_field


def _arc(cx, cy, rx, ry, a0, a1, n=14):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


# Each glyph: (advance, [polyline, ...]); y grows downwards, 0 is the cap line, 6 the baseline.
GLYPHS = {
    "A": (4.4, [[(0, 6), (2.2, 0), (4.4, 6)], [(0.8, 4), (3.6, 4)]]),
    "B": (4.0, [[(0, 3), (0, 0), (2.4, 0)] + _arc(2.4, 1.5, 1.5, 1.5, -90, 90) + [(0, 3)],
                [(0, 3), (2.6, 3)] + _arc(2.6, 4.5, 1.5, 1.5, -90, 90) + [(0, 6), (0, 3)]]),
    "C": (4.2, [_arc(2.4, 3, 2.4, 3, -50, -310, 20)]),
    "D": (4.3, [[(0, 0), (0, 6), (1.6, 6)] + _arc(1.6, 3, 2.6, 3, 90, -90) + [(0, 0)]]),
    "E": (3.8, [[(3.8, 0), (0, 0), (0, 6), (3.8, 6)], [(0, 3), (3, 3)]]),
    "F": (3.8, [[(3.8, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]]),
    "G": (4.6, [_arc(2.4, 3, 2.4, 3, -50, -360, 22) + [(4.8, 3.4), (2.6, 3.4)]]),
    "H": (4.2, [[(0, 0), (0, 6)], [(4.2, 0), (4.2, 6)], [(0, 3), (4.2, 3)]]),
    "I": (0.0, [[(0, 0), (0, 6)]]),
    "K": (4.0, [[(0, 0), (0, 6)], [(4, 0), (0, 3.8)], [(1.4, 2.6), (4, 6)]]),
    "L": (3.6, [[(0, 0), (0, 6), (3.6, 6)]]),
    "M": (5.2, [[(0, 6), (0, 0), (2.6, 4.2), (5.2, 0), (5.2, 6)]]),
    "N": (4.2, [[(0, 6), (0, 0), (4.2, 6), (4.2, 0)]]),
    "O": (4.8, [_arc(2.4, 3, 2.4, 3, 0, 360, 28)]),
    "P": (4.0, [[(0, 6), (0, 0), (2.4, 0)] + _arc(2.4, 1.6, 1.6, 1.6, -90, 90) + [(0, 3.2)]]),
    "R": (4.0, [[(0, 6), (0, 0), (2.4, 0)] + _arc(2.4, 1.6, 1.6, 1.6, -90, 90) + [(0, 3.2)],
                [(2.0, 3.2), (4, 6)]]),
    "S": (4.0, [bezier([(3.8, 0.9), (2.0, 0), (0.3, 0.9), (0.6, 2.5), (2.0, 3.0), (3.6, 3.6),
                        (3.8, 5.1), (2.0, 6), (0.1, 5.1)], 8)]),
    "T": (4.2, [[(0, 0), (4.2, 0)], [(2.1, 0), (2.1, 6)]]),
    "U": (4.2, [[(0, 0), (0, 3.9)] + _arc(2.1, 3.9, 2.1, 2.1, 180, 0) + [(4.2, 0)]]),
    "V": (4.4, [[(0, 0), (2.2, 6), (4.4, 0)]]),
    "W": (5.6, [[(0, 0), (1.4, 6), (2.8, 1.6), (4.2, 6), (5.6, 0)]]),
    "X": (4.2, [[(0, 0), (4.2, 6)], [(4.2, 0), (0, 6)]]),
    "Y": (4.4, [[(0, 0), (2.2, 3), (4.4, 0)], [(2.2, 3), (2.2, 6)]]),
    "3": (4.0, [bezier([(0.2, 0.8), (2.0, 0), (3.6, 1.1), (3.0, 2.6), (1.4, 3.0)], 8),
                bezier([(1.4, 3.0), (3.3, 3.3), (3.9, 4.8), (2.0, 6), (0.1, 5.2)], 8)]),
    "6": (4.0, [bezier([(3.6, 0.6), (2.0, 0), (0.4, 1.6), (0.0, 3.8), (0.9, 5.7), (2.6, 5.9),
                        (3.9, 4.5), (3.2, 3.1), (1.6, 2.9), (0.2, 3.9)], 8)]),
    " ": (2.2, []),
}


def layout(text, height, spacing=1.6):
    """The strokes of `text` in pixels for a cap height of `height`, and the text's width."""
    s = height / 6.0
    x = 0.0
    strokes = []
    for ch in text:
        advance, lines = GLYPHS[ch]
        for line in lines:
            strokes.append([(x + px * s, py * s) for px, py in line])
        x += (advance + spacing) * s
    return strokes, x - spacing * s


def letter(canvas, text, left, top, height, weight, colour, spacing=1.6, outline=None,
           shadow=None, centre=False):
    """Letters `text` with strokes `weight` pixels thick. `colour` may be a function (x, y)."""
    strokes, width = layout(text, height, spacing)
    if centre:
        left -= width / 2.0
    reach = weight + 8
    field = Field(canvas.w, canvas.h, reach)
    for line in strokes:
        field.add_polyline([(left + x, top + y) for x, y in line])
    r = weight / 2.0
    if shadow:
        paint_field(canvas, field, r + 1, (0, 0, 0), alpha=shadow[2], offset=(shadow[0], shadow[1]), soft=2.5)
    if outline:
        paint_field(canvas, field, r + outline[1], outline[0])
    paint_field(canvas, field, r, colour)
    return width
