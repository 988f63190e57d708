#!/bin/sh
# Regenerates the map levels and calibrates them with the autoplay bot (about 15-20 minutes on 8 cores).
#   tools/levels/calibrate.sh [calibrate.py options, e.g. --jobs 8 --seeds 20]
# Builds the game binary (Release, no sanitizers) in build/calibrate first.
set -e
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build/calibrate}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUBBLES_SANITIZE=OFF >/dev/null
ninja -C "$BUILD" bubbles bubbles_data
exec python3 tools/levels/calibrate.py --build "$BUILD" "$@"
