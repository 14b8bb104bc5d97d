#!/usr/bin/env bash
# Kills a process that keeps saving a full-size board, 200 times at random instants, and checks
# after each kill that the file is exactly one of the two boards it was saving. CI runs the same
# test with 25 kills. Usage: bash scripts/kill-saves.sh [BUILD_DIR] [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
kills=${2:-200}
if [ ! -x "$build/bin/quindelo_core_tests" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" --target quindelo_core_tests
fi
QUINDELO_KILL_ROUNDS=$kills "$build/bin/quindelo_core_tests" --gtest_filter='KilledMidSave.*'
