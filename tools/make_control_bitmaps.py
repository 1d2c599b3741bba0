#!/usr/bin/env python3
"""Draws the bitmaps of the painted controls and writes them as PNG files
into resources/bitmaps/.

Run once after changing a drawing: python3 tools/make_control_bitmaps.py
The PNG files are kept in the repository; the build only compiles them in.

Every picture keeps its bottom-left pixel in the key colour: the controls
leave that colour out (button glyphs, the arrow) or replace it with their
own background (check boxes).
"""

import math
import os

from png import write_png

KEY = (128, 128, 0)  # olive: never part of a drawing
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "bitmaps")


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[KEY] * width for _ in range(height)]

    def set(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color

    def get(self, x, y):
        return self.pixels[y][x]

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.set(ox + x, oy + y, other.get(x, y))

    def save(self, name):
        write_png(os.path.join(OUT, name + ".png"), self.width, self.height, self.pixels)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke(pic, points, width, color, edge=None):
    """A polyline of the given width; edge, when given, outlines it."""
    half = width / 2.0
    for y in range(pic.height):
        for x in range(pic.width):
            cx, cy = x + 0.5, y + 0.5
            d = min(segment_distance(cx, cy, *points[i], *points[i + 1])
                    for i in range(len(points) - 1))
            if d <= half:
                pic.set(x, y, color)
            elif edge and d <= half + 1.0:
                pic.set(x, y, edge)


def disc(pic, cx, cy, radius, color, edge=None):
    for y in range(pic.height):
        for x in range(pic.width):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= radius:
                pic.set(x, y, color)
            elif edge and d <= radius + 1.0:
                pic.set(x, y, edge)


def ring(pic, cx, cy, radius, width, color, start=0.0, end=360.0):
    for y in range(pic.height):
        for x in range(pic.width):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            angle = math.degrees(math.atan2(-dy, dx)) % 360.0
            if abs(math.hypot(dx, dy) - radius) <= width / 2.0 and start <= angle <= end:
                pic.set(x, y, color)


def polygon(pic, points, color):
    for y in range(pic.height):
        for x in range(pic.width):
            cx, cy = x + 0.5, y + 0.5
            inside = False
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay > cy) != (by > cy) and cx < ax + (cy - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            if inside:
                pic.set(x, y, color)


def rect(pic, left, top, right, bottom, color):
    for y in range(top, bottom):
        for x in range(left, right):
            pic.set(x, y, color)


GREEN, DARK_GREEN = (40, 170, 60), (0, 100, 20)
RED, DARK_RED = (220, 40, 40), (130, 0, 0)
BLUE, DARK_BLUE = (50, 100, 220), (0, 40, 130)
BROWN, DARK_BROWN = (170, 110, 50), (90, 50, 10)
WHITE, BLACK, GREY = (255, 255, 255), (0, 0, 0), (128, 128, 128)


def check(pic, dx=0, dy=0):
    stroke(pic, [(3 + dx, 9 + dy), (7 + dx, 13 + dy), (15 + dx, 4 + dy)], 2.6, GREEN, DARK_GREEN)


def glyph_ok(pic):
    check(pic)


def glyph_yes(pic):
    disc(pic, 9, 9, 7.5, (225, 245, 225), DARK_GREEN)
    stroke(pic, [(5, 9), (8, 12), (13, 5)], 2.2, GREEN)


def glyph_cancel(pic):
    stroke(pic, [(4, 4), (14, 14)], 2.6, RED, DARK_RED)
    stroke(pic, [(14, 4), (4, 14)], 2.6, RED, DARK_RED)


def glyph_no(pic):
    ring(pic, 9, 9, 6.5, 2.2, RED)
    stroke(pic, [(4.5, 13.5), (13.5, 4.5)], 2.2, RED)


def glyph_help(pic):
    disc(pic, 9, 9, 8, BLUE, DARK_BLUE)
    ring(pic, 9, 7, 2.8, 1.8, WHITE, -60.0, 200.0)
    stroke(pic, [(10.5, 8.5), (9, 10), (9, 11)], 1.8, WHITE)
    rect(pic, 8, 13, 10, 15, WHITE)


def glyph_close(pic):
    # A door standing open, with an arrow walking out of it.
    rect(pic, 3, 2, 11, 17, DARK_BROWN)
    polygon(pic, [(4, 3), (9, 5), (9, 17), (4, 16)], BROWN)
    pic.set(8, 10, BLACK)
    stroke(pic, [(11, 9.5), (16.5, 9.5)], 1.8, BLUE)
    polygon(pic, [(14, 6), (17.5, 9.5), (14, 13)], BLUE)


def glyph_abort(pic):
    corners = [(9 + 8 * math.cos(math.radians(22.5 + 45 * i)),
                9 + 8 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    polygon(pic, corners, RED)
    rect(pic, 5, 8, 13, 10, WHITE)


def glyph_retry(pic):
    ring(pic, 9, 9.5, 5.5, 2.2, BLUE, 0.0, 290.0)
    polygon(pic, [(11.5, 1.5), (16, 4.5), (11.5, 7.5)], BLUE)


def glyph_ignore(pic):
    stroke(pic, [(2, 12), (7, 5), (12, 12)], 2.0, GREY)
    stroke(pic, [(12, 12), (15.5, 12)], 2.0, GREEN)
    polygon(pic, [(14, 8.5), (17.5, 12), (14, 15.5)], GREEN)


def glyph_all(pic):
    check(pic, -1, -2)
    check(pic, 2, 3)


def is_ink(color):
    """The darker parts of a drawing; its light parts let the face through."""
    if color == KEY:
        return False
    r, g, b = color
    return 0.30 * r + 0.59 * g + 0.11 * b < 192


def disabled(normal):
    """The greyed image: the drawing's ink sunk into the face."""
    out = Picture(normal.width, normal.height)
    for y in range(normal.height):
        for x in range(normal.width):
            if is_ink(normal.get(x, y)):
                out.set(x + 1, y + 1, WHITE)
    for y in range(normal.height):
        for x in range(normal.width):
            if is_ink(normal.get(x, y)):
                out.set(x, y, GREY)
    # The key colour must stay in the corner the controls read it from.
    out.set(0, out.height - 1, KEY)
    return out


def button_glyph(name, draw, height=18):
    normal = Picture(18, height)
    draw(normal)
    normal.set(0, height - 1, KEY)
    strip = Picture(36, height)
    strip.paste(normal, 0, 0)
    strip.paste(disabled(normal), 18, 0)
    strip.save(name)


def check_box(name, state):
    pic = Picture(19, 14)
    # A sunken box 13 by 13: dark frame above and left, light below and right.
    face = WHITE if state != "grayed" else (192, 192, 192)
    rect(pic, 1, 0, 14, 13, face)
    rect(pic, 1, 0, 14, 1, GREY)
    rect(pic, 1, 0, 2, 13, GREY)
    rect(pic, 2, 1, 13, 2, (64, 64, 64))
    rect(pic, 2, 1, 3, 12, (64, 64, 64))
    rect(pic, 1, 12, 14, 13, (224, 224, 224))
    rect(pic, 13, 0, 14, 13, (224, 224, 224))
    if state != "unchecked":
        mark = BLACK if state == "checked" else GREY
        stroke(pic, [(4.5, 6.5), (6.5, 9), (11, 4)], 1.8, mark)
    pic.save(name)


def arrow():
    pic = Picture(5, 3)
    for y, row in enumerate(["#####", ".###.", "..#.."]):
        for x, c in enumerate(row):
            if c == "#":
                pic.set(x, y, BLACK)
    pic.save("LBARROW")


def main():
    os.makedirs(OUT, exist_ok=True)
    button_glyph("LBOK", glyph_ok)
    button_glyph("LBCANCEL", glyph_cancel)
    button_glyph("LBHELP", glyph_help)
    button_glyph("LBYES", glyph_yes)
    button_glyph("LBNO", glyph_no)
    button_glyph("LBCLOSE", glyph_close)
    button_glyph("LBABORT", glyph_abort)
    button_glyph("LBRETRY", glyph_retry)
    button_glyph("LBIGNORE", glyph_ignore)
    button_glyph("LBALL", glyph_all, height=19)
    check_box("CHECKED", "checked")
    check_box("UNCHECKED", "unchecked")
    check_box("GRAYED", "grayed")
    arrow()


if __name__ == "__main__":
    main()
