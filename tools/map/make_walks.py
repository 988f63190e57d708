#!/usr/bin/env python3
"""Writes the avatar's walk clips Animations/Map/Avatar_Guidelines_1 .. _26 from the node places of
the map templates (the start piece inside Layers/Prefab/Map/MapLayer, the repeating piece
Layers/Prefab/Map/MapPart). Clip k walks from the node at place k of its piece (1..5 the start
piece, 6..26 a repeating piece) to the next node, hopping; each frame's event "WalkTo" puts the avatar
at its offset from the node it left.

usage: make_walks.py DATA_DIR OUT_DIR
"""
import json
import math
import sys
from pathlib import Path

FPS = 30
FRAMES = 24
HOPS = 3
HOP_HEIGHT = 34
START_HEIGHT = 965
PART_HEIGHT = 3177
OFFSET = 300


def nodes_under(node, name=None):
    """Node places (x, y) of every MapPartLevel under the object named `name` (or anywhere)."""
    found = []

    def walk(n, inside):
        inside = inside or name is None or n.get("name") == name
        if inside and any(c.get("type") == "MapPartLevel" for c in n.get("components", [])):
            x, y = n.get("rect", {}).get("position", [0, 0])
            found.append((float(x), float(y)))
        for ch in n.get("children", []):
            walk(ch, inside)

    walk(node, False)
    return found


def clip(dx, dy):
    events = []
    for f in range(FRAMES):
        t = (f + 1) / FRAMES
        hop = HOP_HEIGHT * abs(math.sin(math.pi * HOPS * t))
        x, y = dx * t, dy * t + hop
        if f == FRAMES - 1:
            x, y = dx, dy
        events.append({"frame": f, "method": "WalkTo", "arg": f"{x:.1f},{y:.1f}"})
    return {"frames": [""] * FRAMES, "fps": FPS, "loop": False, "events": events}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data, out = Path(sys.argv[1]), Path(sys.argv[2])
    layer = json.loads((data / "Layers/Prefab/Map/MapLayer.json").read_text())
    part = json.loads((data / "Layers/Prefab/Map/MapPart.json").read_text())
    start = nodes_under(layer, "MapStartPart")
    piece = nodes_under(part)
    if len(start) != 5 or len(piece) != 21:
        sys.exit(f"make_walks: expected 5 start nodes and 21 piece nodes, found {len(start)} and {len(piece)}")
    # Content places: the start piece stands at OFFSET, repeating piece p at START_HEIGHT + OFFSET + p * PART_HEIGHT.
    places = [(x, y + OFFSET) for x, y in start]
    places += [(x, y + START_HEIGHT + OFFSET) for x, y in piece]
    places.append((piece[0][0], piece[0][1] + START_HEIGHT + OFFSET + PART_HEIGHT))
    out.mkdir(parents=True, exist_ok=True)
    for k in range(1, 27):
        (x0, y0), (x1, y1) = places[k - 1], places[k]
        (out / f"Avatar_Guidelines_{k}.json").write_text(json.dumps(clip(x1 - x0, y1 - y0)) + "\n")


if __name__ == "__main__":
    main()
