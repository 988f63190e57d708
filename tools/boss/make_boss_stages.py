#!/usr/bin/env python3
"""Writes the boss run's stage assets (level ids 1000-1119) and the stage table Data_BossLevelOrder.

Stage n (1 to 20) has six alternative boards, one per column of the table; column c of stage n plays
level 1000 + (n - 1) * 6 + (c - 1). Each board is bubbles hanging from the top, under them a lane of
boss path points (bossOrder 1 the boss's start, 2 and up the points it patrols between), and from the
middle stages on, pillars of bubbles that hang past the lane and hide the boss while it walks behind
them. Later stages have more rows and colours and bring in stones, chains and ice rings.

  python3 tools/boss/make_boss_stages.py           write the files
  python3 tools/boss/make_boss_stages.py --check   compare without writing (exit 1 on a difference)
"""
import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LEVELS = ROOT / "data" / "Configs" / "Levels"
TABLE = ROOT / "data" / "Excel2Json" / "Data_BossLevelOrder.json"
STAGES = 20
COLUMNS = 6
FIRST_ID = 1000
COLS = 11
STONE, CHAIN, ICE_RING, BOSS = 3, 1, 6, 15

# Lane shapes: the path's cells as (row offset below the lane's top row, column), in walking order.
PATHS = [
    [(0, 1), (0, 5), (0, 9)],                      # straight across
    [(0, 2), (0, 8)],                              # short straight
    [(0, 1), (1, 3), (0, 5), (1, 7), (0, 9)],      # zigzag
    [(1, 1), (0, 5), (1, 9)],                      # arch
    [(0, 1), (1, 5), (0, 9)],                      # dip
    [(0, 0), (0, 3), (1, 5), (0, 7), (0, 10)],     # wide with a dip
]


def level_id(stage, column):
    return FIRST_ID + (stage - 1) * COLUMNS + (column - 1)


def cell(color, kinds=None, **extra):
    c = {"colors": [color]}
    if kinds:
        c["specialEffectTypes"] = kinds
    c.update(extra)
    return c


def make_stage(stage, column):
    rng = random.Random(level_id(stage, column))
    colours = list(range(1, 4 + min(3, (stage - 1) // 5)))
    rows = 5 + stage // 3 + rng.randint(0, 1)
    path = PATHS[(stage + column) % len(PATHS)]
    lane = rows + 1
    grid = [[None] * COLS for _ in range(lane + 3)]

    # Bubbles in small runs of one colour, so that shots find groups to pop.
    for r in range(rows):
        width = COLS if r % 2 == 0 or stage < 8 else COLS - 1
        col = 0
        while col < width:
            run = rng.randint(1, 3)
            colour = rng.choice(colours)
            for _ in range(run):
                if col >= width:
                    break
                grid[r][col] = cell(colour)
                col += 1
    # Holes in the lowest rows make the board uneven from stage 3 on.
    if stage >= 3:
        for _ in range(stage // 2):
            r = rng.randint(max(1, rows - 3), rows - 1)
            grid[r][rng.randrange(COLS)] = None
    # Obstacles, one kind more every few stages.
    kinds = [k for k, since in ((STONE, 4), (CHAIN, 8), (ICE_RING, 12)) if stage >= since]
    for _ in range((stage // 3) if kinds else 0):
        r, c = rng.randint(0, rows - 1), rng.randrange(COLS)
        if grid[r][c] is None:
            continue
        kind = rng.choice(kinds)
        colour = grid[r][c]["colors"][0]
        grid[r][c] = cell(colour, [kind], chainCount=1) if kind == CHAIN else cell(colour, [kind])
    # Pillars that hang past the lane (linked to the rows above) to hide the boss.
    path_cells = {(lane + dr, c) for dr, c in path}
    if stage >= 6:
        free = [c for c in range(1, COLS - 1) if all((lane + dr, c) not in path_cells for dr in range(3))]
        rng.shuffle(free)
        for c in free[: 1 + (stage >= 14)]:
            colour = rng.choice(colours)
            for r in range(rows - 1, lane + 3):
                grid[r][c] = cell(colour)
    # The path: the boss's start and the points it walks between.
    for order, (dr, c) in enumerate(path, start=1):
        r = lane + dr
        grid[r][c] = cell(5, [BOSS], bossOrder=1) if order == 1 else cell(1, bossOrder=order)
    while grid and all(x is None for x in grid[-1]):
        grid.pop()

    return {
        "moves": 30,  # not read: a run has 45 moves in all
        "stars": [],
        "colCount": COLS,
        "stagedBubbles": [x for row in grid for x in row],
    }


def table():
    rows = []
    names = ["one", "two", "three", "four", "five", "six"]
    for stage in range(1, STAGES + 1):
        row = {"id": stage}
        for column, name in enumerate(names, start=1):
            row[name] = level_id(stage, column)
        rows.append(row)
    return rows


def level_text(level):
    cells = ",\n    ".join(json.dumps(c, separators=(", ", ": ")) for c in level["stagedBubbles"])
    head = {k: v for k, v in level.items() if k != "stagedBubbles"}
    body = json.dumps(head, indent=2)[:-2]
    return body + ',\n  "stagedBubbles": [\n    ' + cells + "\n  ]\n}\n"


def table_text():
    return '{\n  "excel": [\n    ' + ",\n    ".join(json.dumps(r, separators=(", ", ": ")) for r in table()) + "\n  ]\n}\n"


def main():
    check = "--check" in sys.argv[1:]
    files = {TABLE: table_text()}
    for stage in range(1, STAGES + 1):
        for column in range(1, COLUMNS + 1):
            files[LEVELS / f"{level_id(stage, column)}.json"] = level_text(make_stage(stage, column))
    differ = [p for p, text in files.items() if not p.exists() or p.read_text() != text]
    if check:
        for p in differ:
            print(f"differs: {p.relative_to(ROOT)}")
        return 1 if differ else 0
    for p in differ:
        p.write_text(files[p])
    print(f"{len(files)} files, {len(differ)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
