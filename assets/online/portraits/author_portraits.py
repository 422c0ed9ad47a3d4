#!/usr/bin/env python3
"""Draws the built-in portraits a social account picks from (portrait_N.png).

Each is 128 x 128 RGBA: a coloured backdrop, shoulders, a face, hair and a
smile, varied per index so that every portrait is told apart at a glance on a
board row. Run from anywhere; writes next to this script. Standard library
only, so the pictures can be redrawn on any machine.
"""
import os
import struct
import zlib

SIZE = 128

# (backdrop, skin, hair, shirt, hair style) per portrait
LOOKS = [
    ((86, 156, 214), (241, 194, 150), (70, 45, 30), (220, 70, 60), "short"),
    ((240, 170, 60), (198, 134, 90), (20, 20, 25), (40, 120, 200), "long"),
    ((120, 190, 110), (255, 219, 180), (230, 190, 90), (130, 60, 160), "bun"),
    ((200, 90, 120), (141, 85, 56), (35, 25, 20), (250, 210, 70), "curly"),
    ((110, 110, 200), (224, 172, 130), (170, 60, 30), (60, 170, 120), "long"),
    ((60, 170, 170), (255, 205, 160), (90, 90, 95), (240, 130, 40), "bald"),
    ((230, 120, 80), (170, 110, 75), (15, 15, 15), (90, 90, 200), "short"),
    ((150, 100, 190), (235, 185, 145), (200, 120, 40), (30, 160, 90), "curly"),
]


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def pixel(x, y, look):
    back, skin, hair, shirt, style = look
    # Shoulders first, then the head over them, hair over the head's top.
    colour = back
    if y > 98 and inside_ellipse(x, y, 64, 132, 50, 38):
        colour = shirt
    if y > 84 and y <= 102 and abs(x - 64) < 10:
        colour = skin  # neck
    head = inside_ellipse(x, y, 64, 60, 30, 36)
    if style == "long" and inside_ellipse(x, y, 64, 66, 38, 44) and not head:
        colour = hair
    if style == "curly":
        for cx, cy in ((40, 38), (52, 26), (64, 22), (76, 26), (88, 38), (36, 54), (92, 54)):
            if inside_ellipse(x, y, cx, cy, 13, 13):
                colour = hair
    if style == "bun" and inside_ellipse(x, y, 64, 20, 14, 12):
        colour = hair
    if head:
        colour = skin
        if style != "bald" and y < 44 and inside_ellipse(x, y, 64, 52, 32, 30):
            colour = hair
        if style == "long" and y < 50 and inside_ellipse(x, y, 64, 56, 32, 32):
            colour = hair
        # Eyes, a smile
        for ex in (52, 76):
            if inside_ellipse(x, y, ex, 62, 4, 5):
                colour = (30, 30, 40)
        if 74 <= y <= 80 and inside_ellipse(x, y, 64, 72, 13, 9) and not inside_ellipse(
                x, y, 64, 70, 12, 7):
            colour = (150, 40, 50)
    return colour + (255,)


def png(rows):
    raw = b"".join(b"\x00" + bytes(sum(row, ())) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for index, look in enumerate(LOOKS):
        rows = [[pixel(x + 0.5, y + 0.5, look) for x in range(SIZE)] for y in range(SIZE)]
        with open(os.path.join(here, "portrait_%d.png" % index), "wb") as out:
            out.write(png(rows))


if __name__ == "__main__":
    main()
