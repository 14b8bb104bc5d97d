#!/usr/bin/env bash
# Installs what is missing on Debian 12 (run as root, or through sudo):
#   install-deps.sh run   what building and running the editor and quindelo-board needs;
#   install-deps.sh       that, and what the tests, benchmarks, fuzzers, the Windows cross-build
#                         under Wine and the package checks need.
# Does nothing when everything is there already.
set -euo pipefail

run_packages=(
  cmake ninja-build g++
  qt6-base-dev qt6-multimedia-dev libjpeg62-turbo-dev
  fonts-dejavu-core
)
test_packages=(
  pkg-config dpkg-dev file
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick
  pulseaudio pulseaudio-utils sox
  lintian appstream man-db
  g++-mingw-w64-x86-64-posix googletest wine64
)
case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "Usage: install-deps.sh [run]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
