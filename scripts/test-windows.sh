#!/usr/bin/env bash
# The Windows stage: cross-builds the core, its tests and quindelo-board for 64-bit Windows with
# MinGW-w64, GoogleTest from Debian's source package for the same target, and runs the tests as
# Windows programs under Wine. The tool's outputs are compared with those of the Linux build.
#   bash scripts/test-windows.sh [LINUX_BUILD_DIR]     (default: build, as scripts/test.sh makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux=$(realpath "${1:-build}")
out=$root/build-windows
jobs=$(nproc)
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# GoogleTest, once per build folder.
gtest=$out/googletest
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" -DBUILD_GMOCK=OFF
  cmake --build "$gtest/build" -j"$jobs"
  cmake --install "$gtest/build" >/dev/null
  echo "-- GoogleTest for Windows built (${SECONDS} s)"
fi

cmake -S . -B "$out/project" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$gtest/install" -DQUINDELO_WITH_QT=OFF -DQUINDELO_BUILD_BENCH=OFF \
  -DQUINDELO_REFERENCE_BUILD="$linux"
cmake --build "$out/project" -j"$jobs"
echo "-- Windows programs built (${SECONDS} s)"

# A fresh Wine prefix for this run, booted once; one wineserver serves every test. Wine's own
# temporary files (the server's socket folder) go to the same scratch folder, removed at the end.
scratch=$(mktemp -d)
mkdir "$scratch/tmp"
export WINEPREFIX=$scratch/prefix TMPDIR=$scratch/tmp
trap 'bash scripts/wine-run.sh --stop || true; rm -rf "$scratch"' EXIT
bash scripts/wine-run.sh --start
echo "-- Wine prefix booted (${SECONDS} s)"
(cd "$out/project" && ctest --output-on-failure -j"$jobs")
echo "-- Windows tests passed (${SECONDS} s)"
