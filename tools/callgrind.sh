#!/usr/bin/env bash
# Instructions per frame of game logic on a fixed replay (tools/perf/replay.txt, seed 7), counted by
# callgrind inside eng::Engine::Step (headless frames draw nothing), so the figure does not depend on
# the machine's speed or load. Needs a build without sanitizers.
# Usage: tools/callgrind.sh [BUILD_DIR] [SCRIPT]    (default build/release, configured and built when missing,
#        and tools/perf/replay.txt; CALLGRIND_OUT=FILE keeps callgrind's output for callgrind_annotate)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
script=${2:-tools/perf/replay.txt}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUBBLES_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target bubbles >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --toggle-collect='eng::Engine::Step(double)' \
  --callgrind-out-file="$work/cg.out" "$build/bubbles" --headless --seed 7 --data "$build/data" \
  --save "$work/save.db" --script "$script" --dump "$work/dump.json" >"$work/run.log" 2>&1 ||
  { tail -20 "$work/run.log"; exit 1; }
ir=$(awk '/^(summary|totals):/ {print $2; exit}' "$work/cg.out")
frames=$(sed -n 's/.*"frame": *\([0-9]*\).*/\1/p' "$work/dump.json" | head -1)
shots=$(grep -o '"shotsFired": *[0-9]*' "$work/dump.json" | grep -o '[0-9]*$' || echo 0)
if [ -n "${CALLGRIND_OUT:-}" ]; then cp "$work/cg.out" "$CALLGRIND_OUT"; fi
echo "callgrind frames=$frames shots=${shots:-0} instructions=$ir per_frame=$((ir / frames))"
