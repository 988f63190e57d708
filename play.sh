#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the game.
# Arguments go to the game binary (see README: --headless, --script, --dump ...).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
ensure_packages

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUBBLES_TESTS=OFF >/dev/null
cmake --build build/release --target bubbles

args=("$@")
headless=0
limited=0
for a in "${args[@]+"${args[@]}"}"; do
  case "$a" in
    --headless) headless=1 ;;
    --seconds|--seconds=*|--frames|--frames=*|--script|--script=*) limited=1 ;;
  esac
done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running a short headless game instead."
  echo "To play in a window, run ./play.sh from a desktop session (X11 or Wayland)."
  if [ $limited -eq 0 ]; then args=(--seconds 10 "${args[@]+"${args[@]}"}"); fi
  args=(--headless "${args[@]+"${args[@]}"}")
fi
exec build/release/bubbles "${args[@]+"${args[@]}"}"
