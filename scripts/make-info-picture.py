#!/usr/bin/env python3
"""Draws the info window's picture: a radio-telescope dish against a starry night sky.

Writes a 240 x 180 Windows bitmap with 16 colours (4 bits a pixel) from simple shapes. The result
is committed as info/Vantrel.bmp; run this again only to change the picture:
    scripts/make-info-picture.py info/Vantrel.bmp
"""
import math
import random
import struct
import sys

W, H = 240, 180

# The platform's 16 standard colours, in their usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

pixels = [[BLACK] * W for _ in range(H)]


def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        pixels[y][x] = c


def fill_polygon(points, colour):
    ys = [p[1] for p in points]
    for y in range(max(0, int(min(ys))), min(H, int(max(ys)) + 1)):
        xs = []
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 <= y < y2) or (y2 <= y < y1):
                xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(int(round(a)), int(round(b)) + 1):
                put(x, y, colour)


def line(x1, y1, x2, y2, colour):
    steps = int(max(abs(x2 - x1), abs(y2 - y1))) + 1
    for i in range(steps + 1):
        t = i / steps
        put(int(round(x1 + (x2 - x1) * t)), int(round(y1 + (y2 - y1) * t)), colour)


# Sky: navy above, black towards the horizon, with an ordered (Bayer) dither between them.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
for y in range(H):
    for x in range(W):
        dark = (y - 20) / 110.0
        threshold = (BAYER[y % 4][x % 4] + 0.5) / 16.0
        pixels[y][x] = BLACK if dark > threshold else NAVY

# Stars, always the same ones.
rng = random.Random(1993)
for _ in range(110):
    x, y = rng.randrange(W), rng.randrange(125)
    c = rng.choice([WHITE, WHITE, SILVER, SILVER, YELLOW, AQUA])
    put(x, y, c)
    if rng.random() < 0.12:  # a bright one with a small cross
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            put(x + dx, y + dy, SILVER)

# The moon, a sickle at the top right.
for y in range(10, 40):
    for x in range(185, 225):
        inside = (x - 205) ** 2 + (y - 25) ** 2 <= 13 ** 2
        shadow = (x - 211) ** 2 + (y - 21) ** 2 <= 12 ** 2
        if inside and not shadow:
            put(x, y, YELLOW)

# Ground: dark hills, then a field.
for x in range(W):
    hill = 138 + 8 * math.sin(x / 23.0) + 4 * math.sin(x / 7.0 + 1)
    for y in range(int(hill), H):
        pixels[y][x] = GREEN if y > 150 else OLIVE
for x in range(0, W, 3):
    put(x + (x // 3) % 2, 160 + (x * 7) % 15, LIME)

# The mount: a tower of two legs and a cabin.
fill_polygon([(104, 168), (116, 168), (123, 112), (118, 112)], GRAY)
fill_polygon([(140, 168), (152, 168), (136, 112), (131, 112)], GRAY)
fill_polygon([(112, 104), (144, 104), (146, 118), (110, 118)], SILVER)
line(106, 150, 148, 150, GRAY)
line(110, 132, 144, 132, GRAY)
put(127, 110, RED)

# The dish: a tilted ellipse looking up to the left, lit silver and white, with a grey rim.
cx, cy, a, b, tilt = 122, 70, 58, 22, math.radians(-32)
for y in range(H):
    for x in range(W):
        u = (x - cx) * math.cos(tilt) + (y - cy) * math.sin(tilt)
        v = -(x - cx) * math.sin(tilt) + (y - cy) * math.cos(tilt)
        r = (u / a) ** 2 + (v / b) ** 2
        if r <= 1.0:
            if r > 0.86:
                c = GRAY
            elif v < -b * 0.2 and u < a * 0.3:
                c = WHITE
            else:
                c = SILVER
            # A few panel seams across the surface.
            if abs(u) % 14 < 1.0 and r < 0.86:
                c = GRAY
            pixels[y][x] = c

# The feed: three struts from the rim to the receiver in front of the dish.
fx, fy = 92, 36
for sx, sy in ((80, 72), (138, 50), (110, 92)):
    line(sx, sy, fx, fy, GRAY)
fill_polygon([(fx - 3, fy - 3), (fx + 3, fy - 3), (fx + 3, fy + 3), (fx - 3, fy + 3)], WHITE)
put(fx, fy, RED)

# The dish rests on the cabin.
fill_polygon([(124, 88), (132, 88), (134, 104), (122, 104)], GRAY)


def write_bmp(path):
    stride = ((W * 4 + 31) // 32) * 4
    data = bytearray()
    for y in range(H - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(0, W, 2):
            row.append((pixels[y][x] << 4) | pixels[y][x + 1])
        row.extend(b"\0" * (stride - len(row)))
        data.extend(row)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 0, len(data), 3780, 3780, 16, 16)
    with open(path, "wb") as f:
        f.write(header + info + palette + bytes(data))


if __name__ == "__main__":
    write_bmp(sys.argv[1] if len(sys.argv) > 1 else "info/Vantrel.bmp")
