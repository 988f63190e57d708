#!/usr/bin/env python3
"""Writes the generated map levels (21 and up) from a seed and a design.

    python3 tools/levels/gen_levels.py [--design tools/levels/design.json] [--seed N] [--out DIR]
                                       [--moves N] [--only 21-40] [--check]

The design (JSON) names the level range, the colours per stretch of the map, the patterns, and the
obstacle kinds with the level that first shows each (alone, at fixed cells, so that level teaches
it); later levels mix the kinds already shown. A design the board cannot hold is refused with a
message and exit code 2: a kind the game does not know, a drawn row longer than the board, more
colours than the game has, a row count outside the board.

Moves and stars written here are provisional (--moves, default the design's "provisionalMoves");
tools/levels/calibrate.py fixes both from the autoplay bot's runs and writes them back.

Everything is deterministic for a seed: colours and positions come from a fixed linear
congruential draw, never from Python's generator.
"""
import argparse
import json
import os
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
LEVEL_DIR = os.path.join(ROOT, "data", "Configs", "Levels")
COLS = 11
MAX_ROWS = 14
KINDS = {
    "Chain": 1, "Slime": 2, "Stone": 3, "Diamond": 4, "Water": 5, "IceRing": 6, "Eye": 7, "BombSlime": 8,
    "Wings": 9, "Cloud": 10, "ColorChange": 11, "Fire": 12, "Counter": 13, "Sentry": 14, "Colorful": 16,
}
# Kinds whose played bubble shows no colour of its own.
COLOURLESS = {3, 4, 8, 10, 12, 14, 16}
# Kinds a plain shot never pops.
BLOCKERS = {3, 4, 14}
PATTERNS = ("rows", "stripes", "diamonds", "towers", "clusters", "walls")


class DesignError(Exception):
    pass


class Lcg:
    """Park-Miller draw, so the output never depends on Python's generator."""

    def __init__(self, seed):
        self.state = (seed * 7919 + 17) % 2147483647 or 1

    def next(self, n):
        self.state = (self.state * 48271) % 2147483647
        return self.state % n

    def chance(self, percent):
        return self.next(100) < percent


def width(row):
    """Cells in a hex row: odd rows are one shorter."""
    return COLS - (row & 1)


def neighbours(r, c):
    odd = r & 1
    steps = [(0, 1), (-1, odd), (-1, odd - 1), (0, -1), (1, odd - 1), (1, odd)]
    for dr, dc in steps:
        rr, cc = r + dr, c + dc
        if rr >= 0 and 0 <= cc < width(rr):
            yield rr, cc


# ---------------------------------------------------------------------------------------------
# The design

def load_design(path):
    try:
        with open(path) as f:
            design = json.load(f)
    except (OSError, ValueError) as e:
        raise DesignError("cannot read the design %s: %s" % (path, e))
    check_design(design)
    return design


def check_design(design):
    for key in ("first", "last", "colours", "kinds", "patterns"):
        if key not in design:
            raise DesignError("the design has no \"%s\"" % key)
    in_map = 1 <= design["first"] <= design["last"] <= 899
    in_challenge = 2001 <= design["first"] <= design["last"] <= 2999
    if not (in_map or in_challenge):
        raise DesignError("levels %s..%s: map levels are 1 to 899, challenge levels 2001 to 2999" % (design["first"], design["last"]))
    for entry in design["kinds"]:
        name = entry.get("kind")
        if name not in KINDS:
            raise DesignError("unknown obstacle kind \"%s\" (the game knows %s)" % (name, ", ".join(sorted(KINDS))))
        if name == "Boss" or KINDS[name] == 15:
            raise DesignError("the boss stays with its own stages")
    for stretch in design["colours"]:
        n = stretch.get("count", 0)
        if not 2 <= n <= 6:
            raise DesignError("%d colours from level %s: the game has 2 to 6 to offer" % (n, stretch.get("from")))
    for name in design["patterns"]:
        if name not in PATTERNS:
            raise DesignError("unknown pattern \"%s\" (known: %s)" % (name, ", ".join(PATTERNS)))
    rows = design.get("rows", [7, 11])
    if not (4 <= rows[0] <= rows[1] <= MAX_ROWS):
        raise DesignError("rows %s: the board holds 4 to %d rows" % (rows, MAX_ROWS))
    for lid, fixed in design.get("fixed", {}).items():
        layout = fixed.get("layout", [])
        if not 4 <= len(layout) <= MAX_ROWS:
            raise DesignError("level %s: %d drawn rows; the board holds 4 to %d" % (lid, len(layout), MAX_ROWS))
        for r, line in enumerate(layout):
            cells = line.split()
            if len(cells) > width(r):
                raise DesignError("level %s row %d has %d cells; the board's row %d holds %d"
                                  % (lid, r, len(cells), r, width(r)))
            for cell in cells:
                for part in cell.split("+")[1:]:
                    if part not in KINDS:
                        raise DesignError("level %s: unknown obstacle kind \"%s\"" % (lid, part))


def colours_at(design, level):
    count = 3
    for stretch in design["colours"]:
        if level >= stretch["from"]:
            count = stretch["count"]
    return count


def is_hard(design, level):
    every = design.get("hardEvery", 10)
    moved = {int(k): v for k, v in design.get("hardMoved", {}).items()}
    for original, target in moved.items():
        if level == original:
            return False
        if level == target:
            return True
    return level % every == 0


def kinds_at(design, level):
    """The kind this level teaches (or None) and the kinds it may mix."""
    shown = [KINDS[e["kind"]] for e in design["kinds"] if e["from"] < level]
    teach = [KINDS[e["kind"]] for e in design["kinds"] if e["from"] == level]
    return (teach[0] if teach else None), shown


# ---------------------------------------------------------------------------------------------
# Shapes: a group number per cell (None: empty)

def shape(pattern, rows, rng):
    grid = {}
    if pattern == "rows":
        band = 1 + rng.next(2)
        for r in range(rows):
            for c in range(width(r)):
                grid[(r, c)] = r // band
    elif pattern == "stripes":
        wide = 2 + rng.next(2)
        for r in range(rows):
            for c in range(width(r)):
                grid[(r, c)] = c // wide
    elif pattern == "diamonds":
        centres = [(rows // 2, 2), (rows // 2, 8), (rows // 4, 5), (3 * rows // 4, 5)]
        for r in range(rows):
            for c in range(width(r)):
                d = [abs(r - cr) + abs(c - cc) for cr, cc in centres]
                grid[(r, c)] = d.index(min(d)) * 2 + (min(d) > 1)
    elif pattern == "towers":
        full = 2 + rng.next(2)
        gap = 1 + rng.next(2)
        for r in range(rows):
            for c in range(width(r)):
                tower = c // (2 + gap)
                inside = c % (2 + gap) < 2
                if r < full or inside:
                    grid[(r, c)] = tower if r >= full else 100 + r
    elif pattern == "clusters":
        full = 2
        for r in range(rows):
            for c in range(width(r)):
                if r < full:
                    grid[(r, c)] = 100 + r
                else:
                    k = c // 3
                    length = full + 2 + (k * 37 + rng.next(2)) % max(1, rows - full - 1)
                    centre = 1 + 3 * k
                    if r < length and abs(c - centre) <= (0 if r == length - 1 else 1):
                        grid[(r, c)] = k
    elif pattern == "walls":
        for r in range(rows):
            for c in range(width(r)):
                grid[(r, c)] = (r // 2) * 3 + c // 4
    return {p: g for p, g in grid.items() if g is not None}


def attached(cells):
    todo = [p for p in cells if p[0] == 0]
    seen = set(todo)
    while todo:
        p = todo.pop()
        for q in neighbours(*p):
            if q in cells and q not in seen:
                seen.add(q)
                todo.append(q)
    return seen


# ---------------------------------------------------------------------------------------------
# One level

def build_level(design, level, seed):
    rng = Lcg(seed * 1009 + level)
    fixed = design.get("fixed", {}).get(str(level))
    hard = is_hard(design, level)
    lo, hi = design.get("rows", [7, 11])
    # Rows grow slowly along the map and a hard level has one more.
    span = max(1, design["last"] - design["first"])
    rows = lo + (hi - lo) * (level - design["first"]) // span + rng.next(2) + (1 if hard else 0)
    rows = max(lo, min(hi, rows))
    ncol = min(6, colours_at(design, level) + (1 if hard and level > 60 else 0))
    palette = list(range(1, 7))
    # The palette is drawn per level so that every colour gets its turn.
    start = rng.next(6)
    palette = [palette[(start + i) % 6] for i in range(ncol)]
    patterns = design["patterns"]
    pattern = fixed.get("pattern", patterns[0]) if fixed else patterns[(level * 7 + rng.next(3)) % len(patterns)]
    teach, shown = kinds_at(design, level)

    if fixed and "layout" in fixed:
        groups = {}
        kinds_fixed = {}
        for r, line in enumerate(fixed["layout"]):
            for c, cell in enumerate(line.split()):
                if cell == ".":
                    continue
                parts = cell.split("+")
                groups[(r, c)] = parts[0]
                kinds_fixed[(r, c)] = [KINDS[k] for k in parts[1:]]
        rows = len(fixed["layout"])
    else:
        groups = shape(pattern, rows, rng)
        kinds_fixed = {}

    # Colour per group, then a share of cells mixed in so that groups are not too clean.
    group_colour = {}
    mix = design.get("mixPercent", 22) + (6 if hard else 0)
    cells = {}
    for p in sorted(groups):
        g = groups[p]
        if isinstance(g, str) and g.isdigit():
            colour = int(g)
            if colour < 1 or colour > 6:
                raise DesignError("level %d: colour %d; the game has 1 to 6" % (level, colour))
        else:
            if g not in group_colour:
                group_colour[g] = palette[rng.next(len(palette))]
            colour = group_colour[g]
            # The top rows hold the board up: mixed there, so that no one shot drops everything.
            if p[0] < 2 or rng.chance(mix):
                colour = palette[rng.next(len(palette))]
        cells[p] = {"colors": [colour]}
    for p, ks in kinds_fixed.items():
        if ks:
            cells[p]["specialEffectTypes"] = ks

    if not fixed or "layout" not in fixed:
        place_kinds(cells, rows, rng, teach, shown, pattern, hard, level)
    # Two-colour bubbles now and then, once the map is past its tutorial.
    if level > 25 and not teach:
        for p in sorted(cells):
            cell = cells[p]
            if "specialEffectTypes" not in cell and rng.chance(3):
                other = [x for x in palette if x != cell["colors"][0]]
                cell["colors"] = [cell["colors"][0], other[rng.next(len(other))]]

    keep = attached(cells)
    cells = {p: v for p, v in cells.items() if p in keep}
    problem = validate(cells, rows, palette)
    if problem:
        return None, problem
    flat = []
    for r in range(rows):
        for c in range(COLS):
            flat.append(ordered(cells[(r, c)]) if (r, c) in cells else None)
    moves = design.get("provisionalMoves", 60)
    asset = {"moves": moves, "stars": provisional_stars(len(cells), moves), "slimeRandomMin": 0,
             "slimeRandomMax": 0, "colCount": COLS, "stagedBubbles": flat}
    meta = {"id": level, "pattern": pattern if not fixed else fixed.get("pattern", "drawn"), "rows": rows,
            "colours": sorted(palette), "kinds": sorted({k for v in cells.values() for k in v.get("specialEffectTypes", [])}),
            "teach": teach, "hard": hard, "bubbles": len(cells), "first2": launcher_colours(cells, rows)}
    return (asset, meta), None


def place_kinds(cells, rows, rng, teach, shown, pattern, hard, level):
    """The taught kind at fixed cells; mixed kinds at drawn cells; stone walls for that pattern."""
    def put(p, kind):
        cell = cells.get(p)
        if cell is None or "specialEffectTypes" in cell:
            return
        cell["specialEffectTypes"] = [kind]
        if kind == 1:
            cell["chainCount"] = 1
        if kind == 13:
            cell["counterNum"] = 6
        if kind == 7:
            cell["eyeState"] = 0
        if kind == 11:
            # It turns through its own colour and the next two of the level's own.
            palette = sorted({c for v in cells.values() for c in v["colors"]})
            i = palette.index(cell["colors"][0])
            cell["changeColors"] = [palette[(i + k) % len(palette)] for k in range(min(3, len(palette)))]

    if pattern == "walls" and 3 in shown + ([teach] if teach else []):
        wall = min(rows - 2, 3 + rng.next(2))
        gaps = {1 + rng.next(3), 5, 7 + rng.next(3)}
        for c in range(width(wall)):
            if c not in gaps and sum(1 for x in range(width(wall)) if x not in gaps) <= 8:
                put((wall, c), 3)
    if teach:
        # Fixed, symmetric cells in the lower half: where the first shots go.
        spots = [(rows - 2, 2), (rows - 2, 7), (rows - 3, 4), (rows - 3, 5), (rows - 4, 1), (rows - 4, 8)]
        for p in spots:
            put(p, teach)
    mixable = [k for k in shown if k != teach]
    if mixable:
        count = 2 + rng.next(3) + (3 if hard else 0) + min(4, level // 60)
        candidates = sorted(p for p in cells if p[0] >= 1)
        for _ in range(count):
            if not candidates:
                break
            p = candidates.pop(rng.next(len(candidates)))
            put(p, mixable[rng.next(len(mixable))])


def validate(cells, rows, palette):
    if not any(p[0] == 0 for p in cells):
        return "empty top row"
    shown = Counter()
    for cell in cells.values():
        if not set(cell.get("specialEffectTypes", [])) & COLOURLESS:
            for col in cell["colors"]:
                shown[col] += 1
    for colour in palette:
        if 0 < shown[colour] < 3:
            return "colour %d appears only %d times" % (colour, shown[colour])
    if len([c for c in palette if shown[c] > 0]) < 2:
        return "fewer than two colours in play"
    for r in range(rows):
        row = [cells[p] for p in cells if p[0] == r]
        blockers = [cell for cell in row if set(cell.get("specialEffectTypes", [])) & BLOCKERS]
        if row and len(blockers) >= len(row):
            return "row %d sealed by blockers" % r
    if rows < 4:
        return "fewer than four rows"
    return None


def launcher_colours(cells, rows):
    for depth in (2, 3, 4, rows):
        tally = Counter(cells[p]["colors"][0] for p in cells
                        if p[0] >= rows - depth and not set(cells[p].get("specialEffectTypes", [])) & COLOURLESS)
        ranked = sorted(tally.items(), key=lambda kv: (-kv[1], kv[0]))
        if len(ranked) >= 2:
            return [ranked[0][0], ranked[1][0]]
    return [0, 0]


def provisional_stars(bubbles, moves):
    def round100(v):
        return int((v + 50) // 100 * 100)
    return [round100(22 * bubbles), round100(45 * bubbles + 15 * moves), round100(70 * bubbles + 50 * moves)]


def ordered(cell):
    keys = ["colors", "randomColors", "changeColors", "colorOrder", "sentryColor", "specialEffectTypes",
            "chainCount", "eyeState", "counterNum", "bossOrder", "superPower"]
    return {k: cell[k] for k in keys if k in cell}


def level_text(level):
    lines = ["{"]
    for key in ("moves", "stars", "slimeRandomMin", "slimeRandomMax", "colCount"):
        lines.append('  "%s": %s,' % (key, json.dumps(level[key], separators=(", ", ": "))))
    lines.append('  "stagedBubbles": [')
    flat = level["stagedBubbles"]
    rows = [flat[i:i + COLS] for i in range(0, len(flat), COLS)]
    for i, row in enumerate(rows):
        text = ",".join("null" if cell is None else json.dumps(cell, separators=(",", ":")) for cell in row)
        lines.append("    " + text + ("," if i + 1 < len(rows) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def generate(design, seed, only=None):
    """{level id: (asset, meta)} for the design's range (or `only`)."""
    out = {}
    for level in range(design["first"], design["last"] + 1):
        if only and level not in only:
            continue
        for attempt in range(50):
            built, problem = build_level(design, level, seed + attempt * 100003)
            if built:
                out[level] = built
                break
        else:
            raise DesignError("level %d: no board meets the design (%s)" % (level, problem))
    return out


def parse_list(text):
    out = set()
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out |= set(range(int(a), int(b) + 1))
        elif part:
            out.add(int(part))
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--design", default=os.path.join(HERE, "design.json"))
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--out", default=LEVEL_DIR)
    ap.add_argument("--moves", type=int, default=None, help="provisional move limit")
    ap.add_argument("--only", default=None, help="levels to write, e.g. 21-40")
    ap.add_argument("--meta", default=None, help="also write the per-level facts (JSON) here")
    args = ap.parse_args(argv)
    try:
        design = load_design(args.design)
        if args.moves is not None:
            design["provisionalMoves"] = args.moves
        seed = args.seed if args.seed is not None else design.get("seed", 1)
        levels = generate(design, seed, parse_list(args.only) if args.only else None)
    except DesignError as e:
        print("gen_levels: " + str(e), file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    for lid, (asset, _) in sorted(levels.items()):
        with open(os.path.join(args.out, "%d.json" % lid), "w") as f:
            f.write(level_text(asset))
    if args.meta:
        with open(args.meta, "w") as f:
            json.dump({str(k): m for k, (_, m) in sorted(levels.items())}, f, indent=1)
    print("gen_levels: wrote %d levels (%d..%d) to %s" % (len(levels), min(levels), max(levels),
                                                          os.path.relpath(args.out, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
