#!/usr/bin/env bash
# The Board Browser in a real X window (run under xvfb-run): Ctrl+B opens it over the sample
# boards, a typed filter and Enter open a board; a board the command-line tool writes while the
# browser is open can be found and opened the same way.
#   browser_e2e.sh EDITOR TOOL DEFAULT_APPFOLDER WORK
set -euo pipefail
editor=$1 tool=$2 defaults=$3 work=$4

source "$(dirname "$0")/common.sh"
fresh_app_folder "$defaults" "$work"
cp "$defaults/Boards/"*.BRD "$app/Boards/"

fail() {
  echo "FAIL: $*" >&2
  show_log "$work/editor.log"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

"$editor" --app-folder "$app" >"$work/editor.log" 2>&1 &
pid=$!
wait_for window '^Quindelo : Board Editor \[New Board\]$' || fail "no editor window"
wid=$(window '^Quindelo : Board Editor \[New Board\]$')
sleep 0.5

xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+b
wait_for window '^Board Browser$' || fail "Ctrl+B did not open the Board Browser"
sleep 0.5
# The filter box holds the keyboard.
xdotool type --delay 20 "bend"
sleep 0.3
xdotool key Return
wait_for window '^Quindelo : Board Editor \[Round the Bend\]$' || fail "Enter did not open the board"

# Written by the tool while the browser is open: the watcher lists it.
"$tool" new "$app/Boards/Fresh Start.BRD"
sleep 1.5
bid=$(window '^Board Browser$')
xdotool windowactivate --sync "$bid" 2>/dev/null || xdotool windowfocus --sync "$bid"
sleep 0.3
xdotool key ctrl+a BackSpace
xdotool type --delay 20 "fresh"
sleep 0.3
xdotool key Return
wait_for window '^Quindelo : Board Editor \[Fresh Start\]$' || fail "the board written by the tool was not found"

kill "$pid"
wait "$pid" 2>/dev/null || true
echo "browser e2e: ok"
