#!/usr/bin/env python3
"""Writes packaging/fistline.png, the 256 x 256 icon of the desktop entry: the game's fist,
drawn with the same picture kit and palette as the game's art (tools/make-art).

    python3 packaging/make_icon.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tools', 'make-art'))

from artlib import Box, Canvas, Circle, write_png  # noqa: E402
import make_art as art  # noqa: E402

SIZE = 256


def draw(c):
    C = art.C
    c.fill(Box(8, 8, 248, 248, 48), C['blue'], ow=6)
    c.fill(Circle(128, 128, 92), C['gold'], ow=5)
    c.fill(Circle(128, 128, 74), C['gold_lt'])
    # The fist is drawn in a 56-pixel box: scaled up into the middle of the disc.
    with c.at(128, 132, sc=3.0, pivot=(28, 34)):
        art.draw_fist(c, C['skin'], C['skin_sh'], cuff=C['blue'], cuff_sh=C['blue_sh'])


def main():
    c = Canvas(SIZE, SIZE, ow=art.OW)
    draw(c)
    rows, ch = c.to_rgba_bytes()
    out = os.path.join(HERE, 'fistline.png')
    write_png(out, SIZE, SIZE, rows, ch)
    print(out)


if __name__ == '__main__':
    main()
