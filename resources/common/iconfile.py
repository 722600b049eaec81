"""Writes an icon file (.ico) from RGBA pictures, for every program's icon.

The sizes every program carries: 16 and 32 for small and large icons at 96 dpi, 24 and 48 for
the same at 144 dpi and in Explorer's lists, 256 for large views from Vista on. The small sizes
are 32-bit bitmaps with the AND mask older systems use; the 256 image is stored as PNG, as
Vista and later read it (a 32-bit bitmap of that size would add 256 KB to each program).
"""
import struct
import zlib

SIZES = (16, 24, 32, 48, 256)

# From this size on an image is stored as PNG.
PNG_FROM = 256


def _bitmap_entry(rows):
    """BITMAPINFOHEADER (double height: colour image and mask), BGRA pixels, AND mask."""
    h, w = len(rows), len(rows[0])
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(rows):
    """An RGBA PNG of the rows (no filter; compressed at a fixed level, so the bytes repeat)."""
    h, w = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) +
            _png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _png_chunk(b"IEND", b""))


def write_icon(path, draw, sizes=SIZES):
    """Writes path with one image per size; draw(size) returns size rows of (r, g, b, a)."""
    images = []
    for size in sizes:
        rows = draw(size)
        if len(rows) != size or any(len(row) != size for row in rows):
            raise ValueError(f"{path}: the {size} px picture is not {size} x {size}")
        images.append((size, png(rows) if size >= PNG_FROM else _bitmap_entry(rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        # A width or height of 256 is written as 0 in the directory's byte.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)
