#!/usr/bin/env python3
"""Writes the first map levels, the showcase level and their level-table rows.

    python3 tools/levels/make_levels.py           # write the files
    python3 tools/levels/make_levels.py --check   # only compare, exit 1 when a file differs
    python3 tools/levels/make_levels.py --table   # print the level list for docs/LEVEL_FORMAT.md

Moves and stars of levels 1-20 come from tools/levels/calibration.json when it exists (written by
tools/levels/calibrate.py from the autoplay bot's runs); the values below are the starting points.

Layouts are drawn as hex rows (odd rows have ten cells; their eleventh stays empty). A cell is
"." (empty) or parts joined by "+": a colour part and kind parts.

Colour parts: "o" a colour picked by the level's clustering draw, "1".."6" a fixed colour,
"13" a fixed two-colour bubble, "d" a drawn two-colour bubble, "?" a random-colour cell,
"*" the rainbow. A cell with kind parts only takes a drawn colour.

Kind parts: S stone, D diamond, c chain (c2, c3: more locks), s slime, w water, i ice ring,
e eye open, E eye closed, b bomb slime, v wings, u cloud, x colour change (random),
X colour change (ordered cycle), f fire, n counter (n5: start number), t sentry,
Z boss (path start), z boss path point (numbered in reading order), m colourful.

Everything is deterministic: colours come from a fixed linear congruential draw per level.
"""
import json
import os
import sys
from collections import Counter

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LEVEL_DIR = os.path.join(ROOT, "data", "Configs", "Levels")
TABLE_DIR = os.path.join(ROOT, "data", "Excel2Json")
COLS = 11
CALIBRATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calibration.json")
CALIBRATED = json.load(open(CALIBRATION))["levels"] if os.path.exists(CALIBRATION) else {}

COLOR_NAMES = {1: "blue", 2: "green", 3: "red", 4: "yellow", 5: "purple", 6: "orange"}
KIND = {
    "c": 1, "s": 2, "S": 3, "D": 4, "w": 5, "i": 6, "e": 7, "E": 7, "b": 8, "v": 9, "u": 10,
    "x": 11, "X": 11, "f": 12, "n": 13, "t": 14, "Z": 15, "z": 0, "m": 16,
}
KIND_NAMES = {
    1: "Chain", 2: "Slime", 3: "Stone", 4: "Diamond", 5: "Water", 6: "IceRing", 7: "Eye",
    8: "BombSlime", 9: "Wings", 10: "Cloud", 11: "ColorChange", 12: "Fire", 13: "Counter",
    14: "Sentry", 15: "Boss", 16: "Colorful",
}
# Kinds whose bubble shows no colour of its own once played.
COLOURLESS = {3, 4, 8, 10, 12, 14, 16}
# Kinds a plain shot can never pop; they leave by dropping (or a power).
BLOCKERS = {3, 4, 14}


class Lcg:
    """Park-Miller style draw, so the output never depends on Python's generator."""

    def __init__(self, seed):
        self.state = (seed * 7919 + 17) % 2147483647 or 1

    def next(self, n):
        self.state = (self.state * 48271) % 2147483647
        return self.state % n


# ---------------------------------------------------------------------------------------------
# The levels. Colours: the palette grows 3, 4, 5, 6; obstacles come one kind per level.

LEVELS = [
    dict(id=1, palette=[1, 2, 3], moves=34, note="plain bubbles", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o o o o o o o o o
        . o o o o o o o o o .
         . o o o o o o o o .
        . . o o o o o o o . .
    """),
    dict(id=2, palette=[1, 2, 3], moves=33, note="plain bubbles, an open middle", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o o o . . o o o o
        o o o o . . . o o o o
         o o o . . . . o o o
        o o o . . . . . o o o
         o o . . . . . . o o
    """),
    dict(id=3, palette=[1, 2, 3], moves=36, note="stones drop with what holds them", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o S o o o o S o o
        o o o o o S o o o o o
         o S o o o o o o S o
        o o o o o o o o o o o
         . o o o o o o o o .
    """),
    dict(id=4, palette=[1, 2, 3, 4], moves=36, note="chains: a match breaks the chain", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o c o o o o o c o o
         o o o o c o o o o o
        o o o o o o o o o o o
         o c o o o o o o c o
        o o o o S o o S o o o
         . o o o o o o o o .
    """),
    dict(id=5, palette=[1, 2, 3, 4], moves=38, note="ice rings hop to a neighbour", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o i o o o i o o o
         o o o o o o o o o o
        o i o o o c o o o i o
         o o o o o o o o o o
        o o S o o i o o S o o
         o o o o o o o o o o
        . . o o o o o o o . .
    """),
    dict(id=6, palette=[1, 2, 3, 4], moves=38, note="water washes off; first two-colour bubbles", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o w o o o o w o o
        o o o o o d o o o o o
         o o o w o o w o o o
        o i o o o o o o o i o
         o o c o o o o c o o
        . o o o o d o o o o .
    """),
    dict(id=7, palette=[1, 2, 3, 4], moves=37, note="slime cancels a match it covers", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o s o o o o o s o o
         o o o o s o o o o o
        o o o o o o o o o o o
         o s o o o d o o s o
        o o o o w o o w o o o
         o o i o o o o i o o
        . . o o o o o o o . .
    """),
    dict(id=8, palette=[1, 2, 3, 4, 5], moves=40, note="winged bubbles fly back instead of falling", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o S o o o o S o o
        o o o o o o o o o o o
         o o o o d o o o o o
        o o v o o o o o v o o
         o o o o v o o o o o
        . o o o o o o o o o .
         . . v o o o o v . .
    """),
    dict(id=9, palette=[1, 2, 3, 4, 5], moves=38, note="clouds pop beside a shot and hold what hangs on them", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o u o o o u o o o
         o o o o o o o o o o
        o o o o o s o o o o o
         o o . . . . . . o o
        o o . . o o o . . o o
         o o . o o o o . o o
        o o . . o u o . . o o
         o i . . . . . . v o
    """),
    dict(id=10, palette=[1, 2, 3, 4, 5], moves=34, slime=(2, 3), note="hard: the first kinds together", layout="""
        o o o o o o o o o o o
         o o c o o o o c o o
        o o o o o S o o o o o
         o i o o o o o o i o
        o o o w o o o w o o o
         o o o o s o s o o o
        o S o o o o o o o S o
         o o c2 o o o o c2 o o
        o o o o o v o o o o o
         . o o u o o u o o .
    """),
    dict(id=11, palette=[1, 2, 3, 4, 5], moves=38, note="diamonds never pop, they only drop", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o D o o o o D o o
        o o o o o o o o o o o
         o o o o D o D o o o
        o o o d o o o d o o o
         o c o o o o o o c o
        o o o o i o o i o o o
         . o o o o o o o o .
    """),
    dict(id=12, palette=[1, 2, 3, 4, 5], moves=38, note="counters turn to diamonds; random-colour cells", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o n6 o o o o o n6 o o
         o o o o o o o o o o
        o o o o ? o ? o o o o
         o o o o o o o o o o
        o o o n6 o o o n6 o o o
         o ? o o o o o o ? o
        o o o o D o D o o o o
         . o o o o o o o o .
    """),
    dict(id=13, palette=[1, 2, 3, 4, 5], moves=40, note="eyes open and close each turn", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o e o o o o o E o o
         o o o o o o o o o o
        o o o o e o E o o o o
         o o o o o o o o o o
        o E o o o d o o o e o
         o o o n6 o o n6 o o o
        o o o o o ? o o o o o
         o o D o o o o D o o
        . o o o o o o o o o .
    """),
    dict(id=14, palette=[1, 2, 3, 4, 5], moves=40, note="colour-change bubbles take a new colour each turn", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o x o o o x o o o
         o o o o o o o o o o
        o o o o o X o o o o o
         o x o o o o o o x o
        o o o o e o E o o o o
         o o o o o o o o o o
        o o ? o o d o o ? o o
         o o o o o o o o o o
        . . o o o o o o o . .
    """),
    dict(id=15, palette=[1, 2, 3, 4, 5], moves=36, slime=(2, 3), note="hard: the middle kinds together", layout="""
        o o o o o o o o o o o
         o c2 o o o o o o c2 o
        o o o o o o o o o o o
         o o x o o o o x o o
        o D o o o o o o o D o
         o o o e o o E o o o
        o o n5 o o o o o n5 o o
         o o o o d o o o o o
        o o w o o o o o w o o
         o v o o ? o o o v o
        . o o i o u o i o o .
    """),
    dict(id=16, palette=[1, 2, 3, 4, 5, 6], moves=40, note="bomb slimes burst and slime what is near", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o o b o o b o o o
        o o o o o o o o o o o
         o o o o o o o o o o
        o o i o o b o o i o o
         o o o o o o o o o o
        o o c o o d o o c o o
         o o o o o o o o o o
        . o o o o o o o o o .
    """),
    dict(id=17, palette=[1, 2, 3, 4, 5, 6], moves=40, note="fire bubbles burn their neighbours", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o S o o o S o o o
         o o o o o o o o o o
        o o o o f o o f o o o
         o o o o o o o o o o
        o c o o o o o o o c o
         o o o o f o o o o o
        o o o w o o o w o o o
         o o o o o o o o o o
        . o o o o o o o o o .
    """),
    dict(id=18, palette=[1, 2, 3, 4, 5, 6], moves=42, note="colourful bubbles recolour the bubbles around", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o m o o o o m o o
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o e o o o E o o o
         o o o o m o o o o o
        o o o o o o o o o o o
         o x o o o o o o x o
        o o o o ? o ? o o o o
         . o o o o o o o o .
    """),
    dict(id=19, palette=[1, 2, 3, 4, 5, 6], moves=42, note="sentries shoot down shots of their colour", layout="""
        o o o o o o o o o o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o o o o o o o o o
        o o t o o o o o t o o
         o o o o o o o o o o
        o o o o o o o o o o o
         o o o b o o d o o o
        o o o o o o o o o o o
         o i o o o o o o i o
        o o o o o ? o o o o o
         . o o o o o o o o .
    """),
    dict(id=20, palette=[1, 2, 3, 4, 5, 6], moves=40, slime=(2, 4), note="hard: a bit of everything", layout="""
        o o o o o o o o o o o
         o c2 o o o o o o c2 o
        o o o o o u o o o o o
         o o S o o o o S o o
        o o o o t o o o o o o
         o x o o o o o o x o
        o o o o o m o o o o o
         o o e o o o o E o o
        o D o o o o o o o n6 o
         o o o f o o b o o o
        o o w o o d o o w o o
         o v o o ? o o ? v o
    """),
]

SHOWCASE = dict(id=900, palette=[1, 2, 3, 4, 5, 6], moves=30, seed=900, note="showcase", layout="""
    1 2 3 4 5 6 * 13 25 46 ?
     c2 s S D w i e E b v
    u x X f n5 t Z z z m 3
     c3+s w+c i+s 1+e 2+v 4+n3 d 5+c 6+w 1
    o o o o o o o o o o o
     o o o o o o o o o o
    o o o o o o o o o o o
     o o o o o o o o o o
    o o o o o o o o o o o
     o o o o o o o o o o
    o o o o o o o o o o o
     o o o o o o o o o o
    o o o o o o o o o o o
     o o o o o o o o o o
""")

# Which level first shows each kind (the map's teaching order; the boss stays a live event).
INTRO_ORDER = [3, 1, 6, 5, 2, 9, 10, 4, 13, 7, 11, 8, 12, 16, 14]


# ---------------------------------------------------------------------------------------------

def parse_layout(text):
    lines = [ln.strip() for ln in text.strip("\n").splitlines() if ln.strip()]
    grid = []
    for r, line in enumerate(lines):
        tokens = line.split()
        width = COLS if r % 2 == 0 else COLS - 1
        if len(tokens) != width:
            raise SystemExit("row %d has %d cells, wants %d: %s" % (r, len(tokens), width, line))
        grid.append(tokens + ([] if r % 2 == 0 else ["."]))
    return grid


def parse_cell(token):
    """(colour part, [(kind letter, number or None)]) of a cell token; None for empty."""
    if token == ".":
        return None
    colour = None
    kinds = []
    for part in token.split("+"):
        if part in ("o", "d", "?", "*") or part.isdigit():
            colour = part
        elif part[0] in KIND:
            kinds.append((part[0], int(part[1:]) if len(part) > 1 else None))
        else:
            raise SystemExit("unknown cell part %r in %r" % (part, token))
    return colour or "o", kinds


def neighbours(r, c):
    odd = r % 2
    steps = [(1, 0), (0 + odd, -1), (-1 + odd, -1), (-1, 0), (-1 + odd, 1), (0 + odd, 1)]
    for dc, dr in steps:
        yield r + dr, c + dc


def build_level(spec):
    grid = parse_layout(spec["layout"])
    palette = spec["palette"]
    for attempt in range(200):
        level = try_build(spec, grid, palette, spec.get("seed", spec["id"] * 101) + attempt)
        if level is not None:
            return level
    raise SystemExit("level %d: no colour draw gives every colour enough bubbles" % spec["id"])


def try_build(spec, grid, palette, seed):
    rng = Lcg(seed)
    rows = len(grid)
    shown = {}  # (r, c) -> colour shown at start, for clustering and counts
    cells = {}
    boss_path = 2

    used = Counter()

    def group_size(start):
        colour = shown[start]
        seen = {start}
        stack = [start]
        while stack:
            for q in neighbours(*stack.pop()):
                if q in shown and q not in seen and shown[q] == colour:
                    seen.add(q)
                    stack.append(q)
        return len(seen)

    def drawn_colour(r, c):
        # Small groups: often the colour of a neighbour above or to the left while its group is
        # below four; otherwise a colour drawn with more weight for the colours used least.
        near = [p for p in ((r, c - 1), *[(nr, nc) for nr, nc in neighbours(r, c) if nr == r - 1])
                if p in shown and group_size(p) < 4]
        if near and rng.next(100) < 45:
            colour = shown[near[rng.next(len(near))]]
        else:
            top = max(used[p] for p in palette)
            weights = [top - used[p] + 2 for p in palette]
            pick = rng.next(sum(weights))
            for colour, weight in zip(palette, weights):
                if pick < weight:
                    break
                pick -= weight
        used[colour] += 1
        return colour

    def other_colours(first, n):
        rest = [p for p in palette if p != first]
        out = []
        while len(out) < n:
            pick = rest[rng.next(len(rest))]
            if pick not in out:
                out.append(pick)
        return out

    for r in range(rows):
        for c in range(COLS):
            parsed = parse_cell(grid[r][c])
            if parsed is None:
                continue
            colour, kinds = parsed
            kind_values = [KIND[k] for k, _ in kinds if KIND[k] != 0]
            cell = {}
            if colour == "*":
                cell["colors"] = [1, 2, 3, 4, 5, 6]
            elif colour.isdigit():
                cell["colors"] = [int(ch) for ch in colour]
            elif colour == "d":
                first = drawn_colour(r, c)
                cell["colors"] = [first] + other_colours(first, 1)
            elif colour == "?":
                first = drawn_colour(r, c)
                cell["colors"] = [first]
                cell["randomColors"] = sorted([first] + other_colours(first, 2))
            else:
                cell["colors"] = [drawn_colour(r, c)]
            base = cell["colors"][0]
            for letter, number in kinds:
                if letter == "x":
                    cell["changeColors"] = [base] + other_colours(base, 2)
                elif letter in ("X", "t"):
                    change = [base] + other_colours(base, 2 if letter == "X" else 1)
                    cell["changeColors"] = change
                    order = [0] * max(change)
                    for place, col in enumerate(change, start=1):
                        order[col - 1] = place
                    cell["colorOrder"] = order
                    if letter == "t":
                        cell["sentryColor"] = base
            if kind_values:
                cell["specialEffectTypes"] = kind_values
            for letter, number in kinds:
                if letter == "c":
                    cell["chainCount"] = number or 1
                elif letter == "E":
                    cell["eyeState"] = 1
                elif letter == "e":
                    cell["eyeState"] = 0
                elif letter == "n":
                    cell["counterNum"] = number or 6
                elif letter == "Z":
                    cell["bossOrder"] = 1
                elif letter == "z":
                    cell["bossOrder"] = boss_path
                    boss_path += 1
            cells[(r, c)] = cell
            if not set(kind_values) & COLOURLESS and len(cell["colors"]) < 6:
                shown[(r, c)] = base

    # Enough of every colour to match, counted on the bubbles that show it.
    counts = Counter()
    for (r, c), cell in cells.items():
        if (r, c) in shown:
            for col in cell["colors"]:
                counts[col] += 1
    if spec["id"] < 900:
        average = sum(counts[p] for p in palette) / len(palette)
        if any(counts[p] < max(5, 0.7 * average) for p in palette):
            return None

    first_two = launcher_colours(cells, shown, rows)
    if first_two is None:
        return None

    flat = []
    for r in range(rows):
        for c in range(COLS):
            flat.append(ordered_cell(cells[(r, c)]) if (r, c) in cells else None)
    occupied = len(cells)
    moves = spec["moves"]
    level = {
        "moves": moves,
        "stars": stars(occupied, moves),
        "slimeRandomMin": spec.get("slime", (0, 0))[0],
        "slimeRandomMax": spec.get("slime", (0, 0))[1],
        "colCount": COLS,
        "stagedBubbles": flat,
    }
    check_level(spec, level, cells, rows)
    # The autoplay calibration (tools/levels/calibrate.py) fixes the limit and the marks of map levels.
    calibrated = CALIBRATED.get(str(spec["id"]))
    if calibrated and spec["id"] < 900:
        level["moves"] = calibrated["moves"]
        level["stars"] = calibrated["stars"]
    return level, first_two, cells


def launcher_colours(cells, shown, rows):
    """The two most common colours of the lowest rows: the first two launcher bubbles."""
    for depth in (2, 3, 4):
        tally = Counter(shown[p] for p in shown if p[0] >= rows - depth)
        ranked = sorted(tally.items(), key=lambda kv: (-kv[1], kv[0]))
        if len(ranked) >= 2:
            return ranked[0][0], ranked[1][0]
    return None


def ordered_cell(cell):
    keys = ["colors", "randomColors", "changeColors", "colorOrder", "sentryColor", "specialEffectTypes",
            "chainCount", "eyeState", "counterNum", "bossOrder", "superPower"]
    return {k: cell[k] for k in keys if k in cell}


def stars(occupied, moves):
    def round100(v):
        return int((v + 50) // 100 * 100)
    return [round100(22 * occupied), round100(45 * occupied + 15 * moves), round100(70 * occupied + 50 * moves)]


def check_level(spec, level, cells, rows):
    """The rules every map level keeps; the generator stops on a broken one."""
    lid = spec["id"]
    if lid >= 900:
        return
    assert 6 <= rows <= 12, lid
    assert level["moves"] < len(cells), lid
    # The top row hangs and everything hangs from it, or from a cloud holding other bubbles.
    attached = set()
    todo = [(0, c) for c in range(COLS) if (0, c) in cells]
    assert todo, "level %d: empty top row" % lid
    clouds = [p for p, cell in cells.items() if 10 in cell.get("specialEffectTypes", [])]
    for start in [todo] + [[p] for p in clouds]:
        seen = set(start)
        stack = list(start)
        while stack:
            p = stack.pop()
            for q in neighbours(*p):
                if q in cells and q not in seen:
                    seen.add(q)
                    stack.append(q)
        if start is todo or any(10 not in cells[q].get("specialEffectTypes", []) for q in seen):
            attached |= seen
    loose = set(cells) - attached
    assert not loose, "level %d: loose cells %s" % (lid, sorted(loose))
    for r in range(rows):
        row = [cells[(r, c)] for c in range(COLS) if (r, c) in cells]
        blockers = [cell for cell in row if set(cell.get("specialEffectTypes", [])) & BLOCKERS]
        assert len(blockers) <= 3 and len(blockers) < len(row), "level %d row %d sealed" % (lid, r)
    for cell in cells.values():
        assert 15 not in cell.get("specialEffectTypes", []), "level %d: no boss on the map" % lid


def kinds_of(cells):
    out = set()
    for cell in cells.values():
        out |= set(cell.get("specialEffectTypes", []))
    return out


def level_text(level):
    lines = ["{"]
    for key in ("moves", "stars", "slimeRandomMin", "slimeRandomMax", "colCount"):
        value = json.dumps(level[key], separators=(", ", ": "))
        lines.append('  "%s": %s,' % (key, value))
    lines.append('  "stagedBubbles": [')
    flat = level["stagedBubbles"]
    rows = [flat[i:i + COLS] for i in range(0, len(flat), COLS)]
    for i, row in enumerate(rows):
        text = ",".join("null" if cell is None else json.dumps(cell, separators=(",", ":")) for cell in row)
        lines.append("    " + text + ("," if i + 1 < len(rows) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def table_text(rows):
    return "{\n  \"excel\": [\n" + ",\n".join("    " + json.dumps(r) for r in rows) + "\n  ]\n}\n"


def guide_pages():
    """Obstacle kind -> guide page, matched by the tip's title key."""
    with open(os.path.join(TABLE_DIR, "Data_ObstacleTip.json")) as f:
        tips = json.load(f)["excel"]
    pages = {}
    for kind, name in KIND_NAMES.items():
        for tip in tips:
            if tip["TitleKey"] == "ObstacleTip_%s_Title" % name:
                pages[kind] = tip["id"]
    return pages


def build_all():
    outputs = {}
    summary = []
    introduced = []
    pages = guide_pages()
    with open(os.path.join(TABLE_DIR, "Data_Level.json")) as f:
        level_rows = json.load(f)["excel"]
    by_id = {row["id"]: row for row in level_rows}
    previous_colours = 0
    for spec in LEVELS:
        level, first_two, cells = build_level(spec)
        kinds = kinds_of(cells)
        new = sorted(kinds - set(introduced), key=INTRO_ORDER.index)
        assert len(new) <= 1, "level %d introduces %s at once" % (spec["id"], new)
        introduced += new
        assert len(spec["palette"]) >= previous_colours
        previous_colours = len(spec["palette"])
        outputs[os.path.join(LEVEL_DIR, "%d.json" % spec["id"])] = level_text(level)
        row = by_id[spec["id"]]
        row["Bubble1"], row["Bubble2"] = first_two
        row["Teach"] = pages.get(new[0], 0) if new else 0
        extras = []
        if any(len(c["colors"]) == 2 for c in cells.values()):
            extras.append("two-colour")
        if any("randomColors" in c for c in cells.values()):
            extras.append("random-colour")
        summary.append(dict(id=spec["id"], colours=spec["palette"], new=new, kinds=sorted(kinds),
                            moves=level["moves"], stars=level["stars"], rows=len(level["stagedBubbles"]) // COLS,
                            extras=extras, teach=row["Teach"], hard=row["Hard"], note=spec["note"],
                            slime=spec.get("slime")))
    assert introduced == INTRO_ORDER, introduced
    showcase, _, cells = build_level(SHOWCASE)
    assert kinds_of(cells) == set(range(1, 17)), sorted(kinds_of(cells))
    outputs[os.path.join(LEVEL_DIR, "900.json")] = level_text(showcase)
    outputs[os.path.join(TABLE_DIR, "Data_Level.json")] = table_text(level_rows)
    return outputs, summary


def print_table(summary):
    print("| level | colours | new obstacle (guide page) | also | rows | moves | stars |")
    print("|---|---|---|---|---|---|---|")
    for s in summary:
        colours = ", ".join(COLOR_NAMES[c] for c in s["colours"])
        new = ", ".join("%s (%d)" % (KIND_NAMES[k], s["teach"]) for k in s["new"]) or "-"
        others = [KIND_NAMES[k] for k in s["kinds"] if k not in s["new"]] + s["extras"]
        if s["slime"]:
            others.append("%d-%d random slimes" % s["slime"])
        also = ", ".join(others) or "-"
        hard = " (hard)" if s["hard"] else ""
        print("| %d%s | %s | %s | %s | %d | %d | %s |" % (s["id"], hard, colours, new, also, s["rows"], s["moves"],
                                                       " / ".join(str(v) for v in s["stars"])))


def main(argv):
    outputs, summary = build_all()
    if "--table" in argv:
        print_table(summary)
        return 0
    stale = []
    for path, text in outputs.items():
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if "--check" not in argv:
                with open(path, "w") as f:
                    f.write(text)
    for path in stale:
        print(("differs: " if "--check" in argv else "wrote: ") + os.path.relpath(path, ROOT))
    return 1 if stale and "--check" in argv else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
