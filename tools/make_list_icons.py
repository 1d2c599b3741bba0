#!/usr/bin/env python3
"""Draws the icons of the painted post and patrol lists, 40 x 40 pixels each,
side by side in one strip, and writes it as resources/bitmaps/LISTICONS.png:

  0  deciding post: a gold rosette with two ribbons
  1  trailer: a horse trailer on two wheels
  2  start fee not paid: a coin crossed out in red

Run once after changing a drawing: python3 tools/make_list_icons.py
The PNG file is kept in the repository; the build only compiles it in.
The key colour (olive) stands for "nothing here", as in the control bitmaps.
"""

import os

from make_control_bitmaps import KEY, OUT, Picture, disc, polygon, rect, ring, stroke

SIZE = 40
GOLD, DARK_GOLD = (240, 190, 40), (150, 100, 0)
RIBBON, DARK_RIBBON = (40, 90, 200), (10, 40, 120)
BODY, DARK_BODY = (200, 200, 210), (80, 80, 95)
TYRE, RED, DARK_RED = (40, 40, 40), (220, 30, 30), (130, 0, 0)
WHITE = (255, 255, 255)


def rosette(pic):
    polygon(pic, [(13, 20), (19, 22), (14, 38), (11, 33), (7, 35)], DARK_RIBBON)
    polygon(pic, [(14, 21), (18, 22), (13, 36), (11, 32), (8, 33)], RIBBON)
    polygon(pic, [(21, 22), (27, 20), (33, 35), (29, 33), (26, 38)], DARK_RIBBON)
    polygon(pic, [(22, 22), (26, 21), (32, 33), (29, 32), (27, 36)], RIBBON)
    disc(pic, 20, 15, 12, GOLD, DARK_GOLD)
    ring(pic, 20, 15, 8, 1.5, DARK_GOLD)
    disc(pic, 20, 15, 4, WHITE, DARK_GOLD)


def trailer(pic):
    stroke(pic, [(2, 27), (9, 27)], 2.5, DARK_BODY)        # drawbar
    polygon(pic, [(9, 10), (30, 8), (37, 14), (37, 29), (9, 29)], DARK_BODY)
    polygon(pic, [(11, 12), (29, 10), (35, 15), (35, 27), (11, 27)], BODY)
    rect(pic, 14, 14, 22, 19, DARK_BODY)                     # window
    rect(pic, 15, 15, 21, 18, (170, 210, 240))
    disc(pic, 21, 31, 5, TYRE)
    disc(pic, 21, 31, 2, BODY)


def unpaid(pic):
    disc(pic, 20, 20, 14, GOLD, DARK_GOLD)
    ring(pic, 20, 20, 10, 1.2, DARK_GOLD)
    stroke(pic, [(17, 13), (17, 27)], 2, DARK_GOLD)          # a plain "F"
    stroke(pic, [(17, 13), (24, 13)], 2, DARK_GOLD)
    stroke(pic, [(17, 20), (22, 20)], 2, DARK_GOLD)
    stroke(pic, [(7, 33), (33, 7)], 4, RED, DARK_RED)


def main():
    os.makedirs(OUT, exist_ok=True)
    strip = Picture(3 * SIZE, SIZE)
    for index, draw in enumerate([rosette, trailer, unpaid]):
        pic = Picture(SIZE, SIZE)
        draw(pic)
        strip.paste(pic, index * SIZE, 0)
    # The key colour stays in the bottom-left corner of every icon.
    for index in range(3):
        assert strip.get(index * SIZE, SIZE - 1) == KEY
    strip.save("LISTICONS")


if __name__ == "__main__":
    main()
