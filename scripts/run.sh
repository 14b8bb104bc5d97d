#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

# Until the editor window exists, show what the headless tool makes of a sample board.
tool=build/bin/quindelo-board
board="build/share/quindelo/appfolder/Boards/Jump Gates.BRD"
echo "== quindelo-board info \"$board\""
"$tool" info "$board"
echo "== quindelo-board check \"$board\""
"$tool" check "$board"
echo "== quindelo-board move \"$board\" --json 2,4,1 2,2,3"
"$tool" move "$board" --json 2,4,1 2,2,3
"$tool" scramble "$board" --seed 1 --out build/Scrambled.BRD
"$tool" render "$board" --out build/Jump-Gates.png
"$tool" render build/Scrambled.BRD --out build/Scrambled.png
echo "== pictures: build/Jump-Gates.png (the sample board), build/Scrambled.png (after a scramble)"
