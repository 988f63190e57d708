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

# The fuzz targets (tests/fuzz), each fuzzed for a short fixed time, in a clang build of their own.
# A longer run: BUBBLES_FUZZ_SECONDS=1800 ctest --test-dir build/fuzz -L fuzz -j"$(nproc)"
if command -v clang++-14 >/dev/null 2>&1; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DBUBBLES_TESTS=OFF -DBUBBLES_FUZZ=ON >/dev/null
  cmake --build build/fuzz --target fuzz_all
  ctest --test-dir build/fuzz --output-on-failure -L fuzz -j"$(nproc)"
else
  echo "clang++-14 is missing: the fuzz targets were not built or run" >&2
fi
