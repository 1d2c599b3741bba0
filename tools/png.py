"""The PNG writer of the picture generators: 8 bits per channel, RGB or
RGBA, no filtering, best compression. Written by hand so the generators
need nothing beyond Python itself."""

import struct
import zlib


def png_bytes(width, height, rows):
    """rows: height lists of width colour tuples, all (r, g, b) or all
    (r, g, b, a)."""
    channels = len(rows[0][0])
    data = b"".join(b"\x00" + b"".join(bytes(c) for c in row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9))
            + chunk(b"IEND", b""))


def write_png(path, width, height, rows):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows))
