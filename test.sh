#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
ensure_packages test

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUBBLES_SANITIZE=ON >/dev/null
cmake --build build/test

# SDL never picks these drivers by itself; the tests must not need a display or a sound card.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j"$(nproc)"
