#!/usr/bin/env python3
"""Generates the map levels and calibrates move limits and star marks with the autoplay bot.

    python3 tools/levels/calibrate.py --build build/release [--jobs 8] [--seeds 20] [--last 320]
                                      [--skip-generate] [--levels 1-320] [--report-only]

1. gen_levels.py writes levels 21..last from tools/levels/design.json (levels 1-20 are the hand-made
   tutorial of make_levels.py; their layouts stay, their limits and marks are calibrated like the rest).
2. Pass 1: the bot plays every level with a generous limit (99 moves) over the seeds; the moves each
   win needed give the limit at which the bot's win rate meets the target curve. A level the bot never
   wins is drawn again from another seed (generated levels), then once more.
3. Pass 2: the bot plays every level at its limit; a level without a win gets more moves and is played
   again. The wins' scores give the star marks: one star for any win, three for about the top tenth,
   each mark 15 % of the third apart from the next.
4. Writes the levels, the manifest, the rows of Data_Level and Data_Order, tools/levels/calibration.json
   and docs/LEVELS.md with its curve (report.py).
Runs the levels in parallel processes of the game binary, headless.
"""
import argparse
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import gen_levels  # noqa: E402

LEVEL_DIR = os.path.join(ROOT, "data", "Configs", "Levels")
TABLE_DIR = os.path.join(ROOT, "data", "Excel2Json")
CALIBRATION = os.path.join(HERE, "calibration.json")
GENEROUS = 70
# Seeds of the runs that set the limits; the runs that measure them use others (1..N).
CALIB_SEED = 1001
TUTORIAL_LAST = 20


# ---------------------------------------------------------------------------------------------
# The target curve

def hard_level(design, level, rows_by_id):
    row = rows_by_id.get(level)
    if level <= 30 and row is not None:
        return bool(row.get("Hard"))
    return gen_levels.is_hard(design, level)


def target_rate(design, level, rows_by_id):
    """The bot's win rate a level aims for. The first thirty follow their table's pass rates (gentle at
    first, hard levels every five); after them each band of thirty map levels starts easy and tightens
    toward its end, with a hard level every ten or so and a breather after it. Never below 0.3: every
    level stays one the bot wins."""
    row = rows_by_id.get(level)
    if level <= 30 and row is not None and row.get("Pass"):
        return row["Pass"] / 100.0
    band, q = (level - 1) // 30, (level - 1) % 30
    if hard_level(design, level, rows_by_id):
        return round(max(0.3, 0.42 - 0.02 * min(5, band)), 3)
    rate = 0.90 - 0.30 * q / 29.0 - 0.05 * min(1.0, band / 8.0)
    if hard_level(design, level - 1, rows_by_id):
        rate += 0.05
    return round(max(0.3, min(0.95, rate)), 3)


# ---------------------------------------------------------------------------------------------
# Running the bot

def run_bot(binary, data, levels, seeds, moves, jobs, workdir, label, first_seed=1):
    """Plays `levels` x `seeds`; returns {level: [result lines]}."""
    # Small batches, the later (longer) levels first, so that the workers finish together.
    levels = sorted(levels, reverse=True)
    if not levels:
        return {}
    chunks = [levels[i:i + 2] for i in range(0, len(levels), 2)]

    def one(i_chunk):
        i, chunk = i_chunk
        out = os.path.join(workdir, "%s_%d.jsonl" % (label, i))
        save = os.path.join(workdir, "%s_%d.db" % (label, i))
        cmd = [binary, "--headless", "--data", data, "--save", save, "--seed", "1",
               "--autoplay", ",".join(str(x) for x in chunk), "--autoplay-seeds", "%d-%d" % (first_seed, first_seed + seeds - 1),
               "--autoplay-out", out]
        if moves:
            cmd += ["--autoplay-moves", str(moves)]
        # The game's own log is long; only the bot's lines (in `out`) are kept.
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=workdir, check=False)
        if done.returncode not in (0, 3):
            print("calibrate: %s exited with %d" % (" ".join(cmd), done.returncode), file=sys.stderr, flush=True)
        lines = []
        if os.path.exists(out):
            with open(out) as f:
                for text in f:
                    text = text.strip()
                    if text:
                        lines.append(json.loads(text))
        return lines

    results = {}
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for lines in pool.map(one, enumerate(chunks)):
            for line in lines:
                results.setdefault(line["level"], []).append(line)
    return results


def limit_for(runs, rate, seeds):
    """The smallest limit at which the bot would have won `rate` of the runs played with a generous one."""
    needs = sorted(r["movesUsed"] for r in runs if r["result"] == "win")
    if not needs:
        return None
    want = max(1, math.ceil(rate * seeds))
    if len(needs) >= want:
        return needs[want - 1]
    return needs[-1] + 2


def round_down100(v):
    return max(100, int(v) // 100 * 100)


def round100(v):
    return max(100, int(v + 50) // 100 * 100)


# Consecutive star marks lie at least this share of the third mark apart, so that every star is its
# own step on the score bar.
STAR_SPACING = 0.15


def ceil100(v):
    return int(math.ceil(v / 100.0)) * 100


def star_marks(runs):
    """Three stars about the top tenth of the bot's scores (a strong win), one star for any win: at most
    the lowest score a win can have, the bot's points without what its moves left added (a player who
    wins on the last move has none), two near the median; consecutive marks STAR_SPACING of the third
    apart. Where the wins lie close together the first mark goes down, never the third up, so that the
    third stays a score the bot reaches."""
    wins = [r for r in runs if r["result"] == "win"]
    scores = sorted(r["score"] for r in wins)
    if not scores:
        return None
    plain = round_down100(min(r["score"] - 300 * r["movesLeft"] for r in wins))
    top = scores[min(len(scores) - 1, int(math.floor(0.9 * len(scores))))]
    three = max(300, round_down100(top))
    gap = ceil100(STAR_SPACING * three)
    one = max(100, min(plain, three - 2 * gap))
    if three - one < 2 * gap:
        three = one + 2 * gap
        gap = ceil100(STAR_SPACING * three)
        three = max(three, one + 2 * gap)
    two = max(one + gap, min(three - gap, round100(statistics.median(scores))))
    return [one, two, three]


def marks_spaced(marks):
    """Whether consecutive marks lie STAR_SPACING of the third apart."""
    need = STAR_SPACING * marks[2]
    return marks[1] - marks[0] >= need and marks[2] - marks[1] >= need


# ---------------------------------------------------------------------------------------------

def cap(asset):
    """The most moves a level may have: one fewer than its bubbles."""
    return sum(1 for c in asset["stagedBubbles"] if c and c.get("colors")) - 1


def load_level(level):
    with open(os.path.join(LEVEL_DIR, "%d.json" % level)) as f:
        return json.load(f)


def write_level(level, asset):
    with open(os.path.join(LEVEL_DIR, "%d.json" % level), "w") as f:
        f.write(gen_levels.level_text(asset))


def copy_levels(levels, data):
    dest = os.path.join(data, "Configs", "Levels")
    os.makedirs(dest, exist_ok=True)
    for level in levels:
        shutil.copyfile(os.path.join(LEVEL_DIR, "%d.json" % level), os.path.join(dest, "%d.json" % level))
    for name in ("manifest.json",):
        shutil.copyfile(os.path.join(LEVEL_DIR, name), os.path.join(dest, name))


def level_facts(level, asset):
    flat = asset["stagedBubbles"]
    cols = asset["colCount"]
    colours, kinds, bubbles = set(), set(), 0
    for cell in flat:
        if not cell or not cell.get("colors"):
            continue
        bubbles += 1
        k = set(cell.get("specialEffectTypes", []))
        kinds |= k
        if not k & gen_levels.COLOURLESS:
            colours |= set(c for c in cell["colors"] if len(cell["colors"]) < 6)
    return {"rows": len(flat) // cols, "colours": sorted(colours), "kinds": sorted(kinds), "bubbles": bubbles}


def launcher_pair(asset):
    flat = asset["stagedBubbles"]
    cols = asset["colCount"]
    cells = {}
    for i, cell in enumerate(flat):
        if cell and cell.get("colors"):
            cells[(i // cols, i % cols)] = cell
    pair = gen_levels.launcher_colours(cells, len(flat) // cols)
    return pair


def write_tables(design, levels, stats, rows_by_id, order_rows):
    """Data_Level and Data_Order rows for every level; the rows of 1-30 keep their hand-set values."""
    level_rows = []
    for level in levels:
        old = rows_by_id.get(level)
        hard = hard_level(design, level, rows_by_id)
        row = dict(old) if old else {
            "id": level, "Pass": 0, "Hard": int(hard), "Bubble1": 0, "Bubble2": 0,
            "Victory": 0 if hard else -2, "Failure": 8 if hard else 5, "Pay_Type1": 3, "Pay_Type2": 5, "Teach": 0}
        if not (old and level <= 30):
            row["Pass"] = int(round(100 * target_rate(design, level, rows_by_id)))
        if level > TUTORIAL_LAST:
            row["Bubble1"], row["Bubble2"] = launcher_pair(load_level(level))
        level_rows.append(row)
    orders = {r["id"]: r for r in order_rows}
    out_orders = []
    for level in levels:
        if level in orders and level <= 30:
            out_orders.append(orders[level])
            continue
        hard = hard_level(design, level, rows_by_id)
        band = (level - 1) // 30
        reward = min(12, 5 + band - 1) if level > 30 else 5
        out_orders.append({"id": level, "Reward": 10 + min(5, band) if hard else reward, "OrderA": level,
                           "OrderB": level, "Hammer": 1 if level % 3 == 0 else 0})
    with open(os.path.join(TABLE_DIR, "Data_Level.json"), "w") as f:
        f.write("{\n  \"excel\": [\n" + ",\n".join("    " + json.dumps(r) for r in level_rows) + "\n  ]\n}\n")
    with open(os.path.join(TABLE_DIR, "Data_Order.json"), "w") as f:
        f.write("{\n  \"excel\": [\n" + ",\n".join("    " + json.dumps(r) for r in out_orders) + "\n  ]\n}\n")


def benchmark(binary, data, calibration, workdir):
    """Levels a second on one core: one process plays the calibrated levels of 25 to 35 moves."""
    typical = sorted(int(k) for k, v in calibration["levels"].items() if 25 <= v["moves"] <= 35)[:12]
    if not typical:
        return None
    out = os.path.join(workdir, "bench.jsonl")
    cmd = [binary, "--headless", "--data", data, "--save", os.path.join(workdir, "bench.db"), "--seed", "1",
           "--autoplay", ",".join(map(str, typical)), "--autoplay-seeds", "1-3", "--autoplay-out", out]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    runs = [json.loads(t) for t in open(out) if t.strip()] if os.path.exists(out) else []
    ms = sum(r["wallMs"] for r in runs)
    frames = sum(r["frames"] for r in runs)
    if not runs or ms <= 0:
        return None
    return {"levels": typical, "runs": len(runs), "runsPerSecond": round(len(runs) * 1000.0 / ms, 2),
            "framesPerRun": round(frames / len(runs), 1), "msPerFrame": round(ms / max(1, frames), 4),
            "meanMoves": round(statistics.mean(r["moves"] for r in runs), 1)}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--seeds", type=int, default=20, help="runs per level at the calibrated limit (seeds 1..N)")
    ap.add_argument("--calib-seeds", type=int, default=10,
                    help="runs per level with the generous limit that set it (seeds 1001..)")
    ap.add_argument("--last", type=int, default=None, help="last map level (default: the design's)")
    ap.add_argument("--skip-generate", action="store_true", help="calibrate the level files as they are")
    ap.add_argument("--report-only", action="store_true", help="only write docs/LEVELS.md from calibration.json")
    ap.add_argument("--only", default=None,
                    help="calibrate only these levels (\"263,270-275\"); the others keep their calibration")
    ap.add_argument("--redraw", type=int, default=0,
                    help="with --only: draw the generated ones among them again from another seed")
    ap.add_argument("--measure-only", action="store_true",
                    help="keep the levels' limits; only measure them again (pass 2) and set the star marks")
    ap.add_argument("--stars-only", action="store_true",
                    help="set the star marks again from the wins calibration.json holds, without playing")
    ap.add_argument("--bench-only", action="store_true",
                    help="only measure the bot's speed on one core and add it to calibration.json")
    args = ap.parse_args(argv)

    design = gen_levels.load_design(os.path.join(HERE, "design.json"))
    if args.last:
        design["last"] = args.last
    if args.report_only:
        import report
        report.main([])
        return 0
    if args.stars_only:
        with open(CALIBRATION) as f:
            cal = json.load(f)
        for key, v in cal["levels"].items():
            # The wins as stored: scores ascending, each with its moves left.
            wins = [{"result": "win", "score": sc, "movesLeft": left}
                    for sc, left in zip(v["scores"], v["winMovesLeft"])]
            marks = star_marks(wins)
            if not marks:
                continue
            asset = load_level(int(key))
            asset["stars"] = marks
            write_level(int(key), asset)
            v["stars"] = marks
            v["starsWon"] = [sum(1 for r in wins if sum(r["score"] >= m for m in marks) == s) for s in (1, 2, 3)]
        with open(CALIBRATION, "w") as f:
            json.dump(cal, f, indent=1, sort_keys=True)
            f.write("\n")
        import report as report_module
        report_module.main([])
        return 0
    binary = os.path.abspath(os.path.join(args.build, "bubbles"))
    data = os.path.abspath(os.path.join(args.build, "data"))
    if not os.path.exists(binary):
        print("calibrate: no game binary at %s (build it first)" % binary, file=sys.stderr)
        return 2
    if args.bench_only:
        with open(CALIBRATION) as f:
            cal = json.load(f)
        work = tempfile.mkdtemp(prefix="bubbles-bench-")
        cal["benchmark"] = benchmark(binary, data, cal, work)
        shutil.rmtree(work, ignore_errors=True)
        with open(CALIBRATION, "w") as f:
            json.dump(cal, f, indent=1, sort_keys=True)
            f.write("\n")
        print("calibrate: benchmark %s" % cal["benchmark"], flush=True)
        import report as report_module
        report_module.main([])
        return 0
    last = design["last"]
    levels = list(range(1, last + 1))
    with open(os.path.join(TABLE_DIR, "Data_Level.json")) as f:
        rows_by_id = {r["id"]: r for r in json.load(f)["excel"]}
    with open(os.path.join(TABLE_DIR, "Data_Order.json")) as f:
        order_rows = json.load(f)["excel"]
    seed = design.get("seed", 1)
    started = time.time()
    previous = None
    if args.measure_only and os.path.exists(CALIBRATION):
        with open(CALIBRATION) as f:
            previous = json.load(f)
    if args.only:
        with open(CALIBRATION) as f:
            previous = json.load(f)
        chosen = sorted(gen_levels.parse_list(args.only) & set(levels))
        if args.redraw and not args.skip_generate:
            redrawn = set(x for x in chosen if x >= design["first"])
            for lid, (asset, _) in gen_levels.generate(design, seed + 7777 * (10 + args.redraw), redrawn).items():
                write_level(lid, asset)
        levels_all, levels = levels, chosen
    else:
        levels_all = levels
        if not args.skip_generate:
            generated = gen_levels.generate(design, seed)
            for lid, (asset, _) in generated.items():
                write_level(lid, asset)
    with open(os.path.join(LEVEL_DIR, "manifest.json"), "w") as f:
        f.write(json.dumps({"totalLevelsCount": last}) + "\n")
    copy_levels(levels, data)

    work = tempfile.mkdtemp(prefix="bubbles-calibrate-")
    rates = {lvl: target_rate(design, lvl, rows_by_id) for lvl in levels_all}

    # Pass 1: a generous limit.
    print("calibrate: pass 1, %d levels x %d seeds" % (len(levels), 0 if args.measure_only else args.calib_seeds),
          flush=True)
    p1 = {} if args.measure_only else run_bot(binary, data, levels, args.calib_seeds, GENEROUS, args.jobs, work, "p1",
                                              CALIB_SEED)
    for attempt in range(1, 0 if args.measure_only else 3):
        never = [lvl for lvl in levels
                 if lvl > TUTORIAL_LAST and limit_for(p1.get(lvl, []), rates[lvl], args.calib_seeds) is None]
        if not never:
            break
        print("calibrate: redrawing %d levels the bot never won: %s" % (len(never), never), flush=True)
        for lvl in never:
            built = gen_levels.generate(design, seed + 7777 * attempt, {lvl})
            write_level(lvl, built[lvl][0])
        copy_levels(never, data)
        p1.update(run_bot(binary, data, never, args.calib_seeds, GENEROUS, args.jobs, work, "p1r%d" % attempt,
                          CALIB_SEED))

    import make_levels
    tutorial_moves = {spec["id"]: spec["moves"] for spec in make_levels.LEVELS}
    limits = {}
    for lvl in ([] if args.measure_only else levels):
        limit = limit_for(p1.get(lvl, []), rates[lvl], args.calib_seeds)
        limits[lvl] = limit if limit is not None else GENEROUS
        # The tutorial keeps its hand-set, generous limits; the bot only raises one it could not meet.
        if lvl in tutorial_moves:
            limits[lvl] = max(limits[lvl], tutorial_moves[lvl])
        asset = load_level(lvl)
        # A limit, not a free pass: fewer moves than bubbles.
        asset["moves"] = min(cap(asset), max(5, limits[lvl]))
        write_level(lvl, asset)
    copy_levels(levels, data)

    # Pass 2: the real limits.
    print("calibrate: pass 2 at the calibrated limits (%.0f s so far)" % (time.time() - started), flush=True)
    p2 = run_bot(binary, data, levels, args.seeds, 0, args.jobs, work, "p2")
    # Measuring only keeps every limit as it is.
    for attempt in range(1, 1 if args.measure_only else 3):
        lost = [lvl for lvl in levels if not any(r["result"] == "win" for r in p2.get(lvl, []))]
        if not lost:
            break
        print("calibrate: %d levels without a win get more moves: %s" % (len(lost), lost), flush=True)
        for lvl in lost:
            asset = load_level(lvl)
            asset["moves"] = min(GENEROUS, cap(asset), int(asset["moves"] * 1.25) + 2)
            write_level(lvl, asset)
        copy_levels(lost, data)
        p2.update(run_bot(binary, data, lost, args.seeds, 0, args.jobs, work, "p2r%d" % attempt))

    # Corrections: a level far from its target gets a step of moves and is measured again.
    wins = lambda lvl: sum(1 for r in p2.get(lvl, []) if r["result"] == "win") / max(1, len(p2.get(lvl, [])))
    for correction in range(1, 0 if args.measure_only else 3):
        adjust = {}
        for lvl in levels:
            asset = load_level(lvl)
            moves = asset["moves"]
            if wins(lvl) < rates[lvl] - 0.2:
                adjust[lvl] = min(GENEROUS, cap(asset), moves + max(2, math.ceil(0.15 * moves)))
            elif wins(lvl) > rates[lvl] + 0.25 and lvl not in tutorial_moves:
                adjust[lvl] = max(3, moves - max(1, int(0.1 * moves)))
        if adjust:
            print("calibrate: %d levels off their target are measured again" % len(adjust), flush=True)
            for lvl, moves in adjust.items():
                asset = load_level(lvl)
                asset["moves"] = moves
                write_level(lvl, asset)
            copy_levels(list(adjust), data)
            again = run_bot(binary, data, list(adjust), args.seeds, 0, args.jobs, work, "p3_%d" % correction)
            for lvl, runs in again.items():
                before = p2.get(lvl, [])
                # A lowered limit that loses every run goes back; otherwise the new measurement stands.
                if not any(r["result"] == "win" for r in runs) and any(r["result"] == "win" for r in before):
                    asset = load_level(lvl)
                    asset["moves"] = before[0]["moves"]
                    write_level(lvl, asset)
                    continue
                p2[lvl] = runs
            copy_levels(list(adjust), data)

    report = previous or {}
    report.update({"seeds": args.seeds, "calibSeeds": args.calib_seeds, "generous": GENEROUS,
                   "generatedSeed": seed})
    report.setdefault("levels", {})
    for lvl in levels:
        asset = load_level(lvl)
        runs = p2.get(lvl, [])
        marks = star_marks(runs)
        if marks:
            asset["stars"] = marks
        write_level(lvl, asset)
        wins = [r for r in runs if r["result"] == "win"]
        facts = level_facts(lvl, asset)
        report["levels"][str(lvl)] = dict(
            facts, moves=asset["moves"], stars=asset["stars"], target=rates[lvl],
            hard=hard_level(design, lvl, rows_by_id), runs=len(runs), wins=len(wins),
            stuck=sum(1 for r in runs if r["result"] == "stuck"),
            winRate=round(len(wins) / len(runs), 3) if runs else 0,
            medianMovesLeft=statistics.median([r["movesLeft"] for r in wins]) if wins else None,
            scores=sorted(r["score"] for r in wins),
            starsWon=[sum(1 for r in wins if r["stars"] == s) for s in (1, 2, 3)],
            wallMs=round(statistics.mean(r["wallMs"] for r in runs), 1) if runs else None,
            winMovesLeft=[r["movesLeft"] for r in sorted(wins, key=lambda r: r["score"])],
            movesNeeded=sorted(r["movesUsed"] for r in p1.get(lvl, []) if r["result"] == "win")
            if not args.measure_only else report["levels"].get(str(lvl), {}).get("movesNeeded", []))
    all_runs = [r for lvl in levels for r in p2.get(lvl, [])]
    typical = [r for r in all_runs if 25 <= r["moves"] <= 35]
    for name, runs in (() if args.only else (("speed", all_runs), ("speedTypical", typical))):
        ms = sum(r["wallMs"] for r in runs)
        frames = sum(r["frames"] for r in runs)
        if runs and ms > 0:
            report[name] = {"runs": len(runs), "runsPerSecond": round(len(runs) * 1000.0 / ms, 2),
                            "framesPerRun": round(frames / len(runs), 1), "msPerFrame": round(ms / max(1, frames), 4)}
    copy_levels(levels, data)
    write_tables(design, levels_all, report, rows_by_id, order_rows)
    if not args.only:
        report["seconds"] = round(time.time() - started, 1)
        # The speed figure: measured alone, once the parallel runs are over.
        report["benchmark"] = benchmark(binary, data, report, work)
    with open(CALIBRATION, "w") as f:
        json.dump(report, f, indent=1, sort_keys=True)
        f.write("\n")
    import report as report_module
    report_module.main([])
    shutil.rmtree(work, ignore_errors=True)
    print("calibrate: done in %.0f s" % (time.time() - started), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
