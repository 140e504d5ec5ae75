#!/usr/bin/env python3
"""Draws the sound and music switches' pictures: python3 tools/icons/sound_icons.py assets/ui/settings

A grey speaker with sound waves, and a grey pair of music notes (on); each crossed by a red slash (off), 128 x 128 RGBA,
anti-aliased by 4 x 4 supersampling. Deterministic: the same run writes the same bytes."""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SUB = 4
GREY = (120, 120, 120)
RED = (220, 60, 60)


def in_speaker(x, y):
    # Box of the magnet and the cone that widens to the right.
    if 30 <= x <= 48 and 50 <= y <= 78:
        return True
    if 48 <= x <= 70:
        half = 14 + (x - 48) * (30 - 14) / 22
        return abs(y - 64) <= half
    return False


def in_waves(x, y):
    distance = math.hypot(x - 66, y - 64)
    angle = abs(math.atan2(y - 64, x - 66))
    if x <= 74 or angle > 0.8:
        return False
    return any(abs(distance - radius) <= 4 for radius in (22, 36))


def in_notes(x, y):
    # Two note heads joined by a beam over their stems.
    for head_x in (44, 84):
        dx, dy = (x - head_x) / 13, (y - 88) / 9
        if dx * dx + dy * dy <= 1:
            return True
        if head_x + 8 <= x <= head_x + 14 and 32 <= y <= 88:
            return True
    return 52 <= x <= 98 and 30 - (x - 52) * 0.1 <= y <= 42 - (x - 52) * 0.1


def in_slash(x, y):
    # From the top right to the bottom left, 8 px wide.
    return abs((x - 64) + (y - 64)) <= 6 * math.sqrt(2) and 14 <= x <= 114


def colour_at(x, y, on, music):
    if not on and in_slash(x, y):
        return RED
    if music:
        return GREY if in_notes(x, y) else None
    if in_speaker(x, y) or (on and in_waves(x, y)):
        return GREY
    if not on and in_waves(x, y):
        return GREY
    return None


def render(on, music=False):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            hits = {}
            for sy in range(SUB):
                for sx in range(SUB):
                    colour = colour_at(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB, on, music)
                    if colour:
                        hits[colour] = hits.get(colour, 0) + 1
            if not hits:
                row += bytes(4)
                continue
            colour = max(hits, key=hits.get)
            alpha = round(255 * sum(hits.values()) / (SUB * SUB))
            row += bytes(colour) + bytes([alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(pixels):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: sound_icons.py OUTPUT_DIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    pictures = (("SoundOn.png", True, False), ("SoundOff.png", False, False), ("MusicOn.png", True, True),
                ("MusicOff.png", False, True))
    for name, on, music in pictures:
        with open(os.path.join(sys.argv[1], name), "wb") as out:
            out.write(png(render(on, music)))


if __name__ == "__main__":
    main()
