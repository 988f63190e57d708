#!/usr/bin/env python3
"""Generates the challenge levels (2001-2045) and calibrates them with the autoplay bot.

    python3 tools/levels/calibrate_challenge.py --build build/calibrate [--jobs 3] [--seeds 12] [--calib-seeds 12]

The design (tools/levels/challenge.json) mixes the obstacle kinds the map has taught by position 30
(stone, chain, ice ring) on boards a step harder than the map there: one colour more, more rows and
more obstacles. Pass 1 plays each level with a generous limit and sets the limit at which the bot
would win TARGET of its runs; pass 2 measures the win rate at that limit, which becomes the row's
`Pass`; the hardest third by that rate is `Hard` 1. Writes the level assets, "Data_Challenge" and
tools/levels/challenge_calibration.json. Deterministic for a seed and the bot's seeds.
"""
import argparse
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import calibrate  # noqa: E402
import gen_levels  # noqa: E402

DESIGN = os.path.join(HERE, "challenge.json")
REPORT = os.path.join(HERE, "challenge_calibration.json")
TABLE = os.path.join(calibrate.TABLE_DIR, "Data_Challenge.json")
TARGET = 0.5


def write_table(rows):
    lines = ["{", '  "excel": [']
    for i, r in enumerate(rows):
        lines.append("    " + json.dumps(r, separators=(", ", ": ")) + ("," if i + 1 < len(rows) else ""))
    lines += ["  ]", "}"]
    with open(TABLE, "w") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", required=True)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--seeds", type=int, default=12)
    ap.add_argument("--calib-seeds", type=int, default=12)
    args = ap.parse_args(argv)
    binary = os.path.abspath(os.path.join(args.build, "bubbles"))
    data = os.path.abspath(os.path.join(args.build, "data"))
    design = gen_levels.load_design(DESIGN)
    seed = design["seed"]
    levels = list(range(design["first"], design["last"] + 1))
    started = time.time()
    generated = gen_levels.generate(design, seed)
    for lid, (asset, _) in generated.items():
        calibrate.write_level(lid, asset)
    calibrate.copy_levels(levels, data)
    work = tempfile.mkdtemp(prefix="bubbles-challenge-")

    print("challenge: pass 1, %d levels x %d seeds" % (len(levels), args.calib_seeds), flush=True)
    p1 = calibrate.run_bot(binary, data, levels, args.calib_seeds, calibrate.GENEROUS, args.jobs, work, "p1", calibrate.CALIB_SEED)
    for attempt in range(1, 3):
        never = [lvl for lvl in levels if calibrate.limit_for(p1.get(lvl, []), TARGET, args.calib_seeds) is None]
        if not never:
            break
        print("challenge: redrawing %d levels the bot never won: %s" % (len(never), never), flush=True)
        for lvl in never:
            built = gen_levels.generate(design, seed + 7777 * attempt, {lvl})
            generated[lvl] = built[lvl]
            calibrate.write_level(lvl, built[lvl][0])
        calibrate.copy_levels(never, data)
        p1.update(calibrate.run_bot(binary, data, never, args.calib_seeds, calibrate.GENEROUS, args.jobs, work, "p1r%d" % attempt,
                                    calibrate.CALIB_SEED))
    for lvl in levels:
        limit = calibrate.limit_for(p1.get(lvl, []), TARGET, args.calib_seeds) or calibrate.GENEROUS
        asset = calibrate.load_level(lvl)
        asset["moves"] = min(calibrate.cap(asset), max(5, limit))
        calibrate.write_level(lvl, asset)
    calibrate.copy_levels(levels, data)

    print("challenge: pass 2 at the calibrated limits (%.0f s so far)" % (time.time() - started), flush=True)
    p2 = calibrate.run_bot(binary, data, levels, args.seeds, 0, args.jobs, work, "p2")
    for attempt in range(1, 3):
        lost = [lvl for lvl in levels if not any(r["result"] == "win" for r in p2.get(lvl, []))]
        if not lost:
            break
        print("challenge: %d levels without a win get more moves: %s" % (len(lost), lost), flush=True)
        for lvl in lost:
            asset = calibrate.load_level(lvl)
            asset["moves"] = min(calibrate.GENEROUS, calibrate.cap(asset), int(asset["moves"] * 1.25) + 2)
            calibrate.write_level(lvl, asset)
        calibrate.copy_levels(lost, data)
        p2.update(calibrate.run_bot(binary, data, lost, args.seeds, 0, args.jobs, work, "p2r%d" % attempt))

    report = {"seeds": args.seeds, "calibSeeds": args.calib_seeds, "target": TARGET, "generatedSeed": seed, "levels": {}}
    rates = {}
    for lvl in levels:
        asset = calibrate.load_level(lvl)
        runs = p2.get(lvl, [])
        wins = [r for r in runs if r["result"] == "win"]
        marks = calibrate.star_marks(runs)
        if marks:
            asset["stars"] = marks
        calibrate.write_level(lvl, asset)
        rates[lvl] = len(wins) / len(runs) if runs else 0.0
        report["levels"][str(lvl)] = dict(
            calibrate.level_facts(lvl, asset), moves=asset["moves"], stars=asset["stars"], runs=len(runs), wins=len(wins),
            stuck=sum(1 for r in runs if r["result"] == "stuck"), winRate=round(rates[lvl], 3),
            medianMovesLeft=statistics.median([r["movesLeft"] for r in wins]) if wins else None)
    # The hardest third by the bot's win rate (ties by id).
    hardest = set(sorted(levels, key=lambda lvl: (rates[lvl], lvl))[:len(levels) // 3])
    rows = []
    for lvl in levels:
        first2 = generated[lvl][1]["first2"]
        rows.append({"id": lvl, "Pass": int(round(100 * rates[lvl])), "Hard": 1 if lvl in hardest else 0,
                     "Bubble1": first2[0], "Bubble2": first2[1]})
        report["levels"][str(lvl)]["hard"] = lvl in hardest
    write_table(rows)
    report["seconds"] = round(time.time() - started, 1)
    with open(REPORT, "w") as f:
        json.dump(report, f, indent=1, sort_keys=True)
        f.write("\n")
    calibrate.copy_levels(levels, data)
    shutil.rmtree(work, ignore_errors=True)
    import report as report_module
    report_module.main([])
    print("challenge: done in %.0f s" % (time.time() - started), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
