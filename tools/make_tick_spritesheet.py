#!/usr/bin/env python3
"""Draws assets/resources/tick-icon_spritesheet.png: a check mark that pops in, frame by frame.

Frame 0 is the rest look (an empty grey ring), frames 1-4 pop a green disc in with a small
overshoot, frames 4-10 draw the white tick stroke, and frame 11 holds the finished icon. The
frames lie on a 4 x 3 grid of 128-pixel cells, row by row from the top-left, as the sheet's JSON
beside the image says. Only the standard library is used, so the tool runs anywhere; the output
is the same on every run.

    python3 tools/make_tick_spritesheet.py [assets-folder]
"""

import json
import math
import os
import struct
import sys
import zlib

CELL = 128
COLUMNS = 4
ROWS = 3
COUNT = 12
NAME = "tick-icon_spritesheet"

GREEN = (46, 204, 113)
DARK_GREEN = (30, 150, 80)
GREY = (190, 196, 200)
WHITE = (255, 255, 255)

# The tick's corners in cell units (centre 0, y up): the short arm, the bend, the long arm.
TICK = [(-0.24, 0.01), (-0.06, -0.17), (0.24, 0.18)]
TICK_WIDTH = 0.11
RING_RADIUS = 0.42
DISC_RADII = [0.0, 0.18, 0.32, 0.47, 0.42]  # frames 0-4; later frames keep the last


def coverage(distance_px):
    """Anti-aliased coverage of a pixel whose centre lies `distance_px` inside (+) an edge."""
    return max(0.0, min(1.0, distance_px + 0.5))


def segment_distance(p, a, b):
    ax, ay = p[0] - a[0], p[1] - a[1]
    bx, by = b[0] - a[0], b[1] - a[1]
    length2 = bx * bx + by * by
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, (ax * bx + ay * by) / length2))
    dx, dy = ax - t * bx, ay - t * by
    return math.hypot(dx, dy)


def tick_segments(progress):
    """The part of the tick drawn at `progress` (0 to 1), as segments."""
    lengths = [math.dist(TICK[i], TICK[i + 1]) for i in range(len(TICK) - 1)]
    left = progress * sum(lengths)
    segments = []
    for i, length in enumerate(lengths):
        if left <= 0:
            break
        a, b = TICK[i], TICK[i + 1]
        t = min(1.0, left / length)
        segments.append((a, (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)))
        left -= length
    return segments


def over(dst, colour, alpha):
    """Source-over blend of an opaque colour at `alpha` onto a premultiplied-free RGBA pixel."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = [(colour[k] * alpha + (r, g, b)[k] * a * (1 - alpha)) / out_a for k in range(3)]
    return (mix[0], mix[1], mix[2], out_a)


def frame_pixel(frame, x, y):
    """The colour of cell pixel (x, y), y counted from the top, for `frame`."""
    px = (x + 0.5) / CELL - 0.5
    py = 0.5 - (y + 0.5) / CELL
    r_px = math.hypot(px, py) * CELL
    pixel = (0.0, 0.0, 0.0, 0.0)
    if frame == 0:
        ring = 0.04 * CELL
        inside = ring / 2 - abs(r_px - RING_RADIUS * CELL)
        return over(pixel, GREY, coverage(inside))
    disc = DISC_RADII[min(frame, len(DISC_RADII) - 1)] * CELL
    pixel = over(pixel, DARK_GREEN, coverage(disc - r_px))
    pixel = over(pixel, GREEN, coverage(disc - 0.05 * CELL - r_px))
    progress = max(0.0, min(1.0, (frame - 4) / 6))
    segments = tick_segments(progress)
    if segments:
        d = min(segment_distance((px, py), a, b) for a, b in segments) * CELL
        pixel = over(pixel, WHITE, coverage(TICK_WIDTH * CELL / 2 - d))
    return pixel


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..",
                                                                 "assets")
    width, height = CELL * COLUMNS, CELL * ROWS
    rows = [bytearray(width * 4) for _ in range(height)]
    for frame in range(COUNT):
        left, top = (frame % COLUMNS) * CELL, (frame // COLUMNS) * CELL
        for y in range(CELL):
            row = rows[top + y]
            for x in range(CELL):
                r, g, b, a = frame_pixel(frame, x, y)
                i = (left + x) * 4
                row[i:i + 4] = bytes((round(r), round(g), round(b), round(a * 255)))
    folder = os.path.join(assets, "resources")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, NAME + ".png"), "wb") as out:
        out.write(png(width, height, rows))
    sheet = {"image": NAME + ".png", "grid": {"columns": COLUMNS, "rows": ROWS, "count": COUNT}}
    with open(os.path.join(folder, NAME + ".json"), "w") as out:
        json.dump(sheet, out, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
