#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

# Until the editor window exists, show what the headless tool does with a board it makes.
tool=build/bin/quindelo-board
board=build/Example.BRD
"$tool" new "$board"
echo "== quindelo-board info $board"
"$tool" info "$board"
echo "== quindelo-board check $board"
"$tool" check "$board"
if "$tool" render "$board" --out build/Example.png 2>/dev/null; then
  echo "== rendered: build/Example.png"
fi
