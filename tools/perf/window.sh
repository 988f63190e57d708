#!/usr/bin/env bash
# What the game's window costs, against Frozen Bubble as a yardstick, under one Xvfb display: CPU of
# one core (user plus system time over the measured seconds) idle in a level and with one shot every
# 2 s, presented frames a second (ours only), RSS and threads in the level, and exec to the window.
# Runs each game N times, alternating, and prints min / median / max and the ratios to Frozen Bubble.
# With --base DIR a second build of ours (the commit before a change) runs in the same rounds, so a
# before and after come from one run on one machine state.
# Usage: tools/perf/window.sh [--build DIR] [--base DIR] [--runs N] [--seconds S] [--install]
#   --install  installs xvfb, xdotool and frozen-bubble through tools/setup.sh first
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release base="" runs=3 seconds=30 install=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --base) base=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --install) install=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ "$install" = 1 ]; then
  source tools/setup.sh
  ensure_packages perf
fi
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "missing $tool: run with --install" >&2; exit 1; }; done
fb=$(command -v frozen-bubble || echo /usr/games/frozen-bubble)
[ -x "$fb" ] || { echo "missing frozen-bubble: run with --install" >&2; exit 1; }

work=$(mktemp -d)
display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
sleep 1

hz=$(getconf CLK_TCK)
settle=5  # seconds after the level opens before measuring
# CPU ticks (user + system) of a process.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
# Waits for a window with this name (Frozen Bubble sets no window pid); prints the seconds from exec.
window_after() {
  local name=$1 start=$2
  timeout 60 xdotool search --sync --onlyvisible --name "$name" >/dev/null 2>&1 || true
  awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN {printf "%.2f", a - b}' 
}

# The scripts for ours: the level opened the way the runner does, then idle or a shot every 2 s.
{
  echo "level 1"
  echo "wait $((settle + seconds + 10))"
} >"$work/idle.txt"
{
  echo "level 1"
  echo "wait $settle"
  for _ in $(seq $(( (seconds + 10) / 2 ))); do echo "shoot 0"; echo "wait 2"; done
} >"$work/shots.txt"

# One measured run: prints "cpu rss_mb threads window_s presents_per_s".
run_ours() {
  local bin=$1 mode=$2 tag=$3
  rm -f "$work/$tag.db" "$work/$tag.json"
  local start; start=$(date +%s.%N)
  "$bin/bubbles" --data "$bin/data" --save "$work/$tag.db" --script "$work/$mode.txt" --dump "$work/$tag.json" \
    >"$work/$tag.log" 2>&1 &
  local pid=$!
  local win; win=$(window_after "^Bubbles$" "$start")
  sleep "$settle"
  local t0; t0=$(ticks "$pid")
  sleep "$seconds"
  local t1; t1=$(ticks "$pid")
  local rss; rss=$(status "$pid" VmRSS)
  local threads; threads=$(status "$pid" Threads)
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local presents=""
  if [ -f "$work/$tag.json" ]; then
    presents=$(python3 -c 'import json,sys; w=json.load(open(sys.argv[1])).get("window",{}); s=w.get("seconds",0); print("%.1f" % (w.get("presents",0)/s) if s else "")' "$work/$tag.json")
  fi
  echo "$(awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v rss="$rss" 'BEGIN {printf "%.2f %.1f", 100 * d / hz / s, rss / 1024}') $threads $win ${presents:-n/a}"
}

run_fb() {
  local mode=$1
  local start; start=$(date +%s.%N)
  "$fb" --no-sound --no-fullscreen >"$work/fb.log" 2>&1 &
  local pid=$!
  local win; win=$(window_after "Frozen-Bubble" "$start")
  sleep 2
  local wid; wid=$(xdotool search --onlyvisible --name "Frozen-Bubble" | head -1)
  xdotool windowfocus "$wid" 2>/dev/null || true
  xdotool key Return; sleep 1; xdotool key Return
  sleep "$settle"
  local t0; t0=$(ticks "$pid")
  if [ "$mode" = shots ]; then
    for _ in $(seq $((seconds / 2))); do xdotool key Up; sleep 2; done
  else
    sleep "$seconds"
  fi
  local t1; t1=$(ticks "$pid")
  local rss; rss=$(status "$pid" VmRSS)
  local threads; threads=$(status "$pid" Threads)
  kill -9 "$pid" 2>/dev/null || true  # it leaves on SIGTERM only from its menu
  wait "$pid" 2>/dev/null || true
  echo "$(awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v rss="$rss" 'BEGIN {printf "%.2f %.1f", 100 * d / hz / s, rss / 1024}') $threads $win n/a"
}

games=(ours fb)
[ -n "$base" ] && games=(base ours fb)
for mode in idle shots; do
  for r in $(seq "$runs"); do
    for g in "${games[@]}"; do
      case $g in
        ours) line=$(run_ours "$build" "$mode" "ours$r") ;;
        base) line=$(run_ours "$base" "$mode" "base$r") ;;
        fb) line=$(run_fb "$mode") ;;
      esac
      echo "$mode $g $line" | tee -a "$work/results.txt" >&2
    done
  done
done

python3 - "$work/results.txt" "${games[@]}" <<'EOF'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
games = sys.argv[2:]
names = {"ours": "Bubbles", "base": "Bubbles before", "fb": "Frozen Bubble"}
def values(mode, game, col):
    out = []
    for r in rows:
        if r[0] == mode and r[1] == game and r[2 + col] != "n/a":
            out.append(float(r[2 + col]))
    return out
def fmt(v):
    if not v: return "n/a"
    return "%g / %g / %g" % (min(v), statistics.median(v), max(v))
measures = [("CPU % of one core, idle in a level", "idle", 0), ("CPU %, one shot every 2 s", "shots", 0),
            ("frames presented a second, idle", "idle", 4), ("frames presented a second, shots", "shots", 4),
            ("RSS in a level, MB", "idle", 1), ("threads", "idle", 2), ("exec to window, s", "idle", 3)]
print("| measure (min / median / max) | " + " | ".join(names[g] for g in games) + " | ratios to Frozen Bubble |")
print("|---" * (len(games) + 2) + "|")
for label, mode, col in measures:
    cells = [fmt(values(mode, g, col)) for g in games]
    fb = values(mode, "fb", col)
    ratios = []
    for g in games:
        if g == "fb": continue
        v = values(mode, g, col)
        if v and fb and statistics.median(fb) > 0:
            ratios.append("%s %.2fx" % (names[g], statistics.median(v) / statistics.median(fb)))
    print("| %s | %s | %s |" % (label, " | ".join(cells), ", ".join(ratios) or "n/a"))
EOF
