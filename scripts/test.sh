#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the whole project with g++ (RelWithDebInfo): unit, tool and GUI tests under ctest, then
#     its Debian package, which lintian and appstreamcli must accept without warnings;
#  2. the core, its tests and quindelo-board cross-built for 64-bit Windows (MinGW-w64), their
#     tests run under Wine, the tool's outputs compared with those of build 1;
#  3. the core, its tests and the fuzz targets with clang-14, AddressSanitizer and
#     UndefinedBehaviorSanitizer: the same tests again plus a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
jobs=$(nproc)

echo "== build (g++, RelWithDebInfo)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINDELO_BUILD_TESTS=ON -DQUINDELO_BUILD_BENCH=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== Debian package from the g++ build, checked by lintian and appstreamcli"
rm -f build/quindelo_*.deb
(cd build && cpack -G DEB)
lintian --fail-on error,warning --display-info build/quindelo_*.deb
rm -rf build/package-root
dpkg-deb -x build/quindelo_*.deb build/package-root
# validate-tree: the metadata as "validate" checks it, and the desktop entry it names.
appstreamcli validate-tree --no-net build/package-root

echo "== build (MinGW-w64, 64-bit Windows) and tests under Wine"
bash scripts/test-windows.sh build

echo "== build (clang-14, AddressSanitizer + UndefinedBehaviorSanitizer, fuzz targets)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUINDELO_SANITIZE=ON -DQUINDELO_BUILD_FUZZERS=ON -DQUINDELO_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
(cd build-sanitize && ctest --output-on-failure -j"$jobs")
