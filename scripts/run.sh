#!/usr/bin/env bash
# Installs what building and running the programs needs when it is missing, builds the editor,
# quindelo-board and the default application folder, and starts the editor. The tests are
# neither installed for nor built: scripts/test.sh does that. Arguments go to the editor:
# `bash scripts/run.sh "Boards/Jump Gates.BRD"`, `bash scripts/run.sh --app-folder DIR`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
# A first configuration leaves out the tests and benchmarks, whose libraries only
# scripts/test.sh installs; it turns them on. A later one keeps what the build folder has.
options=()
if [ ! -f build/CMakeCache.txt ]; then
  options=(-DQUINDELO_BUILD_TESTS=OFF -DQUINDELO_BUILD_BENCH=OFF)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build build -j"$(nproc)" --target quindelo-editor quindelo-board quindelo_appfolder

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the editor needs a desktop session (or run it under xvfb-run)." >&2
  echo "Built: build/bin/quindelo-editor and build/bin/quindelo-board." >&2
  exit 1
fi
exec build/bin/quindelo-editor "$@"
