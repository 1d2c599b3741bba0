#!/usr/bin/env python3
"""Writes the click sound of the program, resources/sounds/1000.wav: a short
wooden click (a decaying 1.8 kHz tone with a softer octave below), 16-bit
mono at 22050 Hz, about 45 ms long.

Run once after changing it: python3 tools/make_click_sound.py
The WAVE file is kept in the repository; the build only compiles it in.
"""

import math
import os
import struct

RATE = 22050
LENGTH = 0.045
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds",
                   "1000.wav")


def samples():
    n = int(RATE * LENGTH)
    for i in range(n):
        t = i / RATE
        envelope = math.exp(-t * 110.0) * min(1.0, i / 12.0)
        value = 0.75 * math.sin(2 * math.pi * 1800 * t) + 0.25 * math.sin(2 * math.pi * 900 * t)
        yield int(max(-1.0, min(1.0, value * envelope)) * 26000)


def main():
    data = b"".join(struct.pack("<h", s) for s in samples())
    header = (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE" +
              b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) +
              b"data" + struct.pack("<I", len(data)))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(header + data)


if __name__ == "__main__":
    main()
