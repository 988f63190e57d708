# Installs the Debian packages the project needs, only those that are missing. Sourced by play.sh and test.sh.
# Usage: ensure_packages [test|perf]   (perf: the window measurement of tools/perf/window.sh)

BUBBLES_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libspdlog-dev libfmt-dev libcli11-dev libfribidi-dev fonts-noto-core python3-fonttools
)
BUBBLES_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang-14 libclang-rt-14-dev lld
)
# The window measurement: a virtual display, key and window tools, and the game it compares against.
BUBBLES_PERF_PACKAGES=(xvfb xdotool frozen-bubble)

ensure_packages() {
  local wanted=("${BUBBLES_PACKAGES[@]}")
  if [ "${1:-}" = "test" ]; then wanted+=("${BUBBLES_TEST_PACKAGES[@]}"); fi
  if [ "${1:-}" = "perf" ]; then wanted=("${BUBBLES_PERF_PACKAGES[@]}"); fi
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "These packages are missing and this is not root (no sudo either): ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
