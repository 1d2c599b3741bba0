#!/usr/bin/env python3
"""Draws the 20 x 20 pictures of the main window's tool bar, one per
command, and writes them as PNG files (with transparency) into
resources/toolbar/, named after the command.

Run once after changing a drawing: python3 tools/make_toolbar_icons.py
The PNG files are kept in the repository; the build only compiles them in.
"""

import math
import os

from png import write_png

SIZE = 20
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "toolbar")

CLEAR = (0, 0, 0, 0)
BLACK = (30, 30, 30, 255)
DARK = (70, 70, 80, 255)
GREY = (150, 150, 155, 255)
LIGHT = (225, 225, 230, 255)
WHITE = (255, 255, 255, 255)
PAPER = (250, 250, 245, 255)
BLUE = (40, 90, 190, 255)
SKY = (120, 170, 235, 255)
NAVY = (25, 45, 110, 255)
RED = (200, 40, 40, 255)
GREEN = (40, 140, 60, 255)
LEAF = (120, 200, 120, 255)
YELLOW = (240, 200, 60, 255)
BROWN = (190, 140, 60, 255)


class Picture:
    def __init__(self):
        self.pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def set(self, x, y, color):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = color

    def rect(self, x0, y0, x1, y1, fill=None, outline=None):
        """Inclusive corners."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and outline:
                    self.set(x, y, outline)
                elif fill:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, color, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.set(round(x) + dx, round(y) + dy, color)

    def polygon(self, points, fill=None, outline=None):
        if fill:
            ys = [p[1] for p in points]
            for y in range(min(ys), max(ys) + 1):
                xs = []
                for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                    if ay == by:
                        continue
                    if min(ay, by) <= y + 0.5 < max(ay, by):
                        xs.append(ax + (y + 0.5 - ay) * (bx - ax) / (by - ay))
                xs.sort()
                for a, b in zip(xs[::2], xs[1::2]):
                    for x in range(math.ceil(a - 0.5), math.floor(b - 0.5) + 1):
                        self.set(x, y, fill)
        if outline:
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                self.line(ax, ay, bx, by, outline)

    def circle(self, cx, cy, r, fill=None, outline=None):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x - cx, y - cy)
                if outline and r - 0.5 <= d < r + 0.5:
                    self.set(x, y, outline)
                elif fill and d < r - 0.5:
                    self.set(x, y, fill)

    def arc(self, cx, cy, r, start, end, color, width=2):
        a = start
        while a <= end:
            x = cx + r * math.cos(math.radians(a))
            y = cy - r * math.sin(math.radians(a))
            for dx in range(width):
                for dy in range(width):
                    self.set(round(x) + dx - width // 2, round(y) + dy - width // 2, color)
            a += 3

    def save(self, name):
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, self.pixels)


def page(p, x0=4, y0=1, x1=15, y1=18, fold=4, fill=PAPER):
    p.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill, DARK)
    p.line(x1 - fold, y0, x1 - fold, y0 + fold, DARK)
    p.line(x1 - fold, y0 + fold, x1, y0 + fold, DARK)


def floppy(p, x0=2, y0=2, size=16, body=BLUE):
    x1, y1 = x0 + size - 1, y0 + size - 1
    p.rect(x0, y0, x1, y1, body, NAVY)
    p.rect(x0 + 3, y0, x1 - 3, y0 + size // 3, LIGHT, NAVY)
    p.rect(x1 - 6, y0 + 1, x1 - 5, y0 + size // 3 - 1, DARK)
    p.rect(x0 + 2, y1 - size // 3, x1 - 2, y1, WHITE, NAVY)


def arrow(p, right):
    pts = [(3, 8), (10, 8), (10, 4), (17, 10), (10, 16), (10, 12), (3, 12)]
    if not right:
        pts = [(SIZE - 1 - x, y) for x, y in pts]
    p.polygon(pts, GREEN, (20, 90, 30, 255))


def draw_new(p):
    page(p)
    p.line(14, 12, 18, 12, YELLOW, 2)
    p.line(16, 10, 16, 14, YELLOW, 2)


def draw_open(p):
    p.polygon([(1, 5), (7, 5), (9, 7), (16, 7), (16, 16), (1, 16)], BROWN, (120, 80, 20, 255))
    p.polygon([(4, 10), (19, 10), (16, 16), (1, 16)], YELLOW, (120, 80, 20, 255))


def draw_save(p):
    floppy(p)


def draw_save_as(p):
    floppy(p, 1, 1, 14)
    p.line(10, 18, 18, 10, RED, 2)
    p.set(9, 18, BLACK)


def draw_auto_save(p):
    floppy(p, 1, 1, 13)
    p.circle(14, 14, 5, WHITE, BLACK)
    p.line(14, 14, 14, 10, BLACK)
    p.line(14, 14, 17, 14, BLACK)


def draw_backup(p):
    floppy(p, 1, 1, 12, SKY)
    floppy(p, 7, 7, 12)


def draw_options(p):
    p.circle(10, 10, 7, GREY, DARK)
    for a in range(0, 360, 45):
        x = 10 + 8 * math.cos(math.radians(a))
        y = 10 + 8 * math.sin(math.radians(a))
        p.rect(round(x) - 1, round(y) - 1, round(x), round(y), DARK)
    p.circle(10, 10, 3, WHITE, DARK)


def draw_delete(p):
    p.line(4, 4, 15, 15, RED, 3)
    p.line(15, 4, 4, 15, RED, 3)


def draw_print(p):
    p.rect(5, 1, 14, 8, PAPER, DARK)
    p.rect(1, 7, 18, 14, GREY, DARK)
    p.rect(4, 12, 15, 18, PAPER, DARK)
    p.line(6, 14, 13, 14, DARK)
    p.line(6, 16, 13, 16, DARK)
    p.set(16, 9, LEAF)


def draw_previous(p):
    arrow(p, False)


def draw_next(p):
    arrow(p, True)


def draw_html(p):
    p.circle(10, 10, 8, SKY, NAVY)
    p.line(2, 10, 18, 10, NAVY)
    p.arc(10, 10, 4, 90, 270, NAVY, 1)
    p.arc(10, 10, 4, -90, 90, NAVY, 1)
    p.line(10, 2, 10, 18, NAVY)
    p.line(4, 6, 16, 6, NAVY)
    p.line(4, 14, 16, 14, NAVY)


def draw_excel(p):
    p.rect(2, 2, 17, 17, WHITE, GREEN)
    for x in (7, 12):
        p.line(x, 2, x, 17, GREEN)
    for y in (6, 10, 14):
        p.line(2, y, 17, y, GREEN)
    p.rect(3, 3, 16, 5, LEAF)


def draw_pdf(p):
    page(p, 3, 1, 16, 18)
    p.rect(1, 9, 15, 15, RED)
    # "P", "D", "F" in three-pixel-wide letters.
    for x, y in [(2, 10), (2, 11), (2, 12), (2, 13), (2, 14), (3, 10), (4, 11), (3, 12)]:
        p.set(x, y, WHITE)
    for x, y in [(6, 10), (6, 11), (6, 12), (6, 13), (6, 14), (7, 10), (8, 11), (8, 12),
                 (8, 13), (7, 14)]:
        p.set(x, y, WHITE)
    for x, y in [(10, 10), (10, 11), (10, 12), (10, 13), (10, 14), (11, 10), (12, 10), (11, 12)]:
        p.set(x, y, WHITE)


def draw_mail(p):
    p.rect(1, 4, 18, 15, PAPER, DARK)
    p.line(1, 4, 9, 10, DARK)
    p.line(18, 4, 10, 10, DARK)
    p.line(1, 15, 7, 9, GREY)
    p.line(18, 15, 12, 9, GREY)


def draw_update(p):
    p.arc(10, 10, 7, 20, 170, BLUE, 2)
    p.arc(10, 10, 7, 200, 350, GREEN, 2)
    p.polygon([(1, 6), (7, 8), (2, 12)], BLUE)
    p.polygon([(18, 14), (12, 12), (17, 8)], GREEN)


# The tool bar's commands, in the order the window lists them.
ICONS = [
    ("acOpen", draw_open),
    ("acSave", draw_save),
    ("acSaveAs", draw_save_as),
    ("acNew", draw_new),
    ("actNextPage", draw_next),
    ("actPreviousPage", draw_previous),
    ("actPrint", draw_print),
    ("acAutoSave", draw_auto_save),
    ("acBackup", draw_backup),
    ("actDelete", draw_delete),
    ("actExportPDF", draw_pdf),
    ("actSendEmail", draw_mail),
    ("actExportExcel", draw_excel),
    ("actUpdateCheck", draw_update),
    ("acOptions", draw_options),
    ("actExportHTML", draw_html),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS:
        p = Picture()
        draw(p)
        p.save(name)


if __name__ == "__main__":
    main()
