#!/usr/bin/env python3
"""Draws the marker of deciding posts on the post sheet, 200 x 200 pixels,
and writes it as resources/bitmaps/DECIDINGPOST.png: a gold rosette with
two blue ribbons on white, the list icon's drawing at five times its size.
The sheet shrinks it to a few millimetres, so it stays bold and simple.

Run once after changing the drawing: python3 tools/make_marker_picture.py
The PNG file is kept in the repository; the build only compiles it in.
"""

import os

from make_control_bitmaps import OUT, Picture, disc, polygon, ring

SIZE = 200
WHITE = (255, 255, 255)
GOLD, DARK_GOLD = (240, 190, 40), (150, 100, 0)
RIBBON, DARK_RIBBON = (40, 90, 200), (10, 40, 120)


def scaled(points, f=5):
    return [(x * f, y * f) for x, y in points]


def main():
    os.makedirs(OUT, exist_ok=True)
    pic = Picture(SIZE, SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            pic.set(x, y, WHITE)
    polygon(pic, scaled([(13, 20), (19, 22), (14, 38), (11, 33), (7, 35)]), DARK_RIBBON)
    polygon(pic, scaled([(14, 21), (18, 22), (13, 36), (11, 32), (8, 33)]), RIBBON)
    polygon(pic, scaled([(21, 22), (27, 20), (33, 35), (29, 33), (26, 38)]), DARK_RIBBON)
    polygon(pic, scaled([(22, 22), (26, 21), (32, 33), (29, 32), (27, 36)]), RIBBON)
    disc(pic, 100, 75, 60, GOLD, DARK_GOLD)
    ring(pic, 100, 75, 40, 7, DARK_GOLD)
    disc(pic, 100, 75, 20, WHITE, DARK_GOLD)
    pic.save("DECIDINGPOST")


if __name__ == "__main__":
    main()
