#!/usr/bin/env python3
"""Writes the cash-reward tables: "Data_TBReward" (a cash reward about every fifth level up to 150,
amounts 0.10 to 0.50 dollars), "Data_CashOut" (targets worth about 7 dollars in each currency, just
below the caps of the limited countries) and "Data_TournamentCash" (place and power-ball prizes in
local currency). Run from the repository root."""
import json
import math
import os

OUT = "data/Excel2Json"

# Dollars to local currency, rounded as each currency is paid.
RATES = [
    ("US", 1), ("CA", 1.35), ("GB", 0.79), ("AU", 1.5), ("NZ", 1.6), ("IE", 0.92), ("DE", 0.92), ("FR", 0.92),
    ("ES", 0.92), ("IT", 0.92), ("PT", 0.92), ("NL", 0.92), ("BR", 5.0), ("MX", 17), ("AR", 1000), ("CO", 4000),
    ("IN", 83), ("PH", 56), ("ID", 15700), ("MY", 4.7), ("TH", 35), ("VN", 25000), ("JP", 150), ("KR", 1330),
    ("SA", 3.75), ("AE", 3.67), ("EG", 48), ("TR", 32), ("ZA", 18.5), ("NG", 1500),
]
# The cash caps of the limited countries leave their targets just below them.
TARGET_OVERRIDE = {"US": 7, "BR": 30, "IN": 520}
PRIZES = [("one", 2.00), ("two", 1.50), ("three", 1.00), ("four", 0.50), ("five", 0.25), ("six", 0.10)]
LUCKBALL = [("luckball1", 50), ("luckball2", 5), ("luckball3", 1), ("luckball4", 0.20)]


def local(dollars, rate):
    v = dollars * rate
    if v >= 100:
        return float(round(v))
    return round(v, 2)


def target(rate):
    v = 7 * rate
    digits = max(0, int(math.floor(math.log10(v))) - 1)  # two significant figures
    step = 10 ** digits
    return int(round(v / step) * step)


def write(name, rows):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        f.write('{\n  "excel": [\n')
        f.write(",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows))
        f.write("\n  ]\n}\n")


def main():
    n = 30
    rewards = []
    for i in range(n):
        rewards.append({"id": i + 1, "Level": 5 * (i + 1), "Money_ID": 101 + i, "Money": round(0.10 + 0.40 * i / (n - 1), 2)})
    write("Data_TBReward", rewards)
    write("Data_CashOut", [{"id": i + 1, "country": c, "target": TARGET_OVERRIDE.get(c, target(r))} for i, (c, r) in enumerate(RATES)])
    rows = []
    for i, (c, r) in enumerate(RATES):
        row = {"id": i + 1, "country": c}
        for k, d in PRIZES + LUCKBALL:
            row[k] = local(d, r)
        rows.append(row)
    write("Data_TournamentCash", rows)


if __name__ == "__main__":
    main()
