#!/usr/bin/env bash
# Installs what is missing, builds the programs, and starts the editor. Arguments go to the
# editor: `bash scripts/run.sh "Boards/Jump Gates.BRD"`, `bash scripts/run.sh --app-folder DIR`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the editor needs a desktop session (or run it under xvfb-run)." >&2
  echo "Built: build/bin/quindelo-editor and build/bin/quindelo-board." >&2
  exit 1
fi
exec build/bin/quindelo-editor "$@"
