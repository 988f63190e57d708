#!/usr/bin/env bash
# Heap allocations a frame in a still level (level 1, its banner gone, no input): callgrind counts the
# calls to malloc inside eng::Engine::Step over two idle runs of different lengths; the difference in
# calls over the difference in frames is the steady frame's figure, start-up and level opening cancel.
# Usage: tools/perf/allocs.sh [BUILD_DIR] [--render-frames]   (a Release build without sanitizers;
#        with --render-frames each frame is also drawn, as a window draws it; ALLOCS_KEEP=DIR keeps
#        callgrind's outputs there, for callgrind_annotate --tree=caller)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
shift || true
extra=("$@")
work=$(mktemp -d)
trap 'if [ -n "${ALLOCS_KEEP:-}" ]; then mkdir -p "$ALLOCS_KEEP" && cp "$work"/cg*.out "$ALLOCS_KEEP"; fi; rm -rf "$work"' EXIT
run() {  # seconds idle -> "frames calls"
  printf 'level 1\nwait 6\nwait %s\n' "$1" >"$work/idle$1.txt"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --toggle-collect='eng::Engine::Step(double)' \
    --callgrind-out-file="$work/cg$1.out" "$build/bubbles" --headless --seed 1 --data "$build/data" \
    --save "$work/save$1.db" --script "$work/idle$1.txt" --dump "$work/dump$1.json" "${extra[@]}" >"$work/run$1.log" 2>&1 ||
    { tail -20 "$work/run$1.log" >&2; exit 1; }
  local frames calls
  frames=$(sed -n 's/.*"frame": *\([0-9]*\).*/\1/p' "$work/dump$1.json" | head -1)
  # Calls into malloc, summed over its callers.
  calls=$(callgrind_annotate --threshold=100 --tree=caller "$work/cg$1.out" 2>/dev/null | python3 -c '
import re, sys
total, callers = 0, []
for line in sys.stdin:
    if "  < " in line:
        callers.append(line)
        continue
    if re.search(r"\*  \S*:malloc \[", line):
        for c in callers:
            m = re.search(r"\(([0-9,]+)x\)", c)
            total += int(m.group(1).replace(",", "")) if m else 0
    callers = []
print(total)')
  echo "$frames $calls"
}
read -r f1 c1 < <(run 5)
read -r f2 c2 < <(run 15)
echo "allocs frames=$((f2 - f1)) mallocs=$((c2 - c1)) per_frame=$(awk -v c=$((c2 - c1)) -v f=$((f2 - f1)) 'BEGIN { printf "%.2f", c / f }')"
