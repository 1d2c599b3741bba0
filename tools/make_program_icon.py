#!/usr/bin/env python3
"""Draws Kavalkado's own icon, the picture of its windows, task bar entry and
caption: a silver horseshoe, open side up, on a rounded green badge. Writes
it in every size a desktop asks for as resources/icons/kavalkado-<size>.png
(with transparency), each drawn for its size rather than scaled down, so the
16-pixel caption icon stays crisp.

Run once after changing the drawing: python3 tools/make_program_icon.py
The PNG files are kept in the repository; the build only compiles them in.
"""

import math
import os

from png import write_png

SIZES = [16, 24, 32, 48, 64, 128, 256]
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")

# Each pixel is sampled on a SAMPLES x SAMPLES grid: smooth edges without a
# drawing library.
SAMPLES = 4

CLEAR = (0, 0, 0, 0)
EDGE = (15, 60, 30, 255)
GREEN_TOP = (60, 150, 80, 255)
GREEN_BOTTOM = (25, 95, 50, 255)
SHOE = (236, 238, 242, 255)
SHOE_SHADE = (170, 176, 186, 255)
SHOE_EDGE = (40, 45, 55, 255)
NAIL = (60, 66, 78, 255)

# The drawing in unit coordinates, 0..1 across the icon, y pointing down.
BADGE_INSET = 0.03
BADGE_RADIUS = 0.22
BADGE_BORDER = 0.035
CENTRE = (0.5, 0.53)
MIDDLE_RADIUS = 0.27  # the shoe's centre line
HALF_WIDTH = 0.095    # half the shoe's width
GAP = 38              # degrees either side of straight up left open
NAIL_ANGLES = [150, 183, 216, 246]  # degrees from the right, counter-clockwise; mirrored


def rounded_square_distance(x, y):
    """Negative inside the badge."""
    half = 0.5 - BADGE_INSET
    r = BADGE_RADIUS
    qx = abs(x - 0.5) - (half - r)
    qy = abs(y - 0.5) - (half - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def on_circle(angle):
    cx, cy = CENTRE
    a = math.radians(angle)
    return cx + MIDDLE_RADIUS * math.cos(a), cy - MIDDLE_RADIUS * math.sin(a)


def shoe_distance(x, y):
    """Distance to the shoe's centre line: a circle open at the top, ending
    in two rounded heels."""
    cx, cy = CENTRE
    angle = math.degrees(math.atan2(cy - y, x - cx))
    if abs(angle - 90) >= GAP:
        return abs(math.hypot(x - cx, y - cy) - MIDDLE_RADIUS)
    return min(math.hypot(x - hx, y - hy) for hx, hy in (on_circle(90 - GAP), on_circle(90 + GAP)))


def nails():
    for angle in NAIL_ANGLES:
        yield on_circle(angle)
        yield on_circle(180 - angle)


def sample(x, y, size):
    """The colour at one point of the icon."""
    pixel = 1.0 / size
    badge = rounded_square_distance(x, y)
    if badge > 0:
        return CLEAR
    # Never thinner than a pixel, so the edges still show at 16 pixels.
    border = max(BADGE_BORDER, pixel)
    line = shoe_distance(x, y)
    shoe = line - HALF_WIDTH
    if shoe < 0:
        if size >= 32 and any(math.hypot(x - nx, y - ny) < 0.022 for nx, ny in nails()):
            return NAIL
        # The inner rim in shade: the shoe reads as a band, not a disc.
        cx, cy = CENTRE
        inner = math.hypot(x - cx, y - cy) < MIDDLE_RADIUS - HALF_WIDTH * 0.3
        return SHOE_SHADE if inner and size >= 24 else SHOE
    if shoe < max(0.02, pixel):
        return SHOE_EDGE
    if badge > -border:
        return EDGE
    t = min(max(y, 0.0), 1.0)
    return tuple(round(a + (b - a) * t) for a, b in zip(GREEN_TOP, GREEN_BOTTOM))


def draw(size):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    r, g, b, a = sample(x, y, size)
                    # Summed with the alpha applied, so clear samples do not
                    # darken an edge.
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3] / (SAMPLES * SAMPLES)
            if total[3] == 0:
                row.append(CLEAR)
            else:
                row.append(tuple(round(c / total[3]) for c in total[:3]) + (round(alpha),))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        write_png(os.path.join(OUT, "kavalkado-%d.png" % size), size, size, draw(size))


if __name__ == "__main__":
    main()
