#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   install-deps.sh          what the game needs
#   install-deps.sh test     and GoogleTest, and Xvfb with xdotool for the window tests
#   install-deps.sh bench    and Google Benchmark, and Xvfb for the window's benchmarks
#   install-deps.sh fuzz     and clang with libFuzzer
#   install-deps.sh audio    and sox, to measure rendered clips
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev libstb-dev libfontconfig-dev zlib1g-dev
  fonts-dejavu-core fonts-wqy-microhei
  libfluidsynth-dev timgm6mb-soundfont
)
for extra in "$@"; do
  case "$extra" in
    test) PACKAGES+=(libgtest-dev libgmock-dev xvfb xauth xdotool) ;;
    bench) PACKAGES+=(libbenchmark-dev xvfb xauth) ;;
    fuzz) PACKAGES+=(clang libclang-rt-dev) ;;
    audio) PACKAGES+=(sox) ;;
    *) echo "install-deps: unknown set '$extra' (test, bench, fuzz, audio)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
