#!/usr/bin/env python3
"""Writes the PNG seeds of the picture fuzz target into the folder given: each file is one byte
that picks PNG, then the picture."""
import struct
import sys
import zlib
from pathlib import Path


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width: int, height: int, rows: bytes) -> bytes:
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
small = b"".join(b"\x00" + b"".join(bytes([60 * x, 120, 60 * y, 255]) for x in range(4)) for y in range(4))
(out / "small.png").write_bytes(b"\x01" + png(4, 4, small))
# A hundred bytes declaring 100000 x 100000 pixels.
(out / "declared_huge.png").write_bytes(b"\x01" + png(100000, 100000, b"\x00" * 16))
# A compression bomb's start: a modest header, a long run of zeros squeezed small.
(out / "bomb.png").write_bytes(b"\x01" + png(4096, 4097, b"\x00" * (1 << 20)))
