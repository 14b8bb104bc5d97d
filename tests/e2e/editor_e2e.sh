#!/usr/bin/env bash
# The editor as a user meets it, in a real X window (run under xvfb-run): a fresh home and
# application folder, the first picture checked against what `quindelo-board render` draws, a
# click that places a tile, Save As from the keyboard, Exit from the menu, and the files written.
#   editor_e2e.sh EDITOR TOOL FIND_PICTURE DEFAULT_APPFOLDER WORK
set -euo pipefail
editor=$1 tool=$2 find_picture=$3 defaults=$4 work=$5

source "$(dirname "$0")/common.sh"
fresh_app_folder "$defaults" "$work"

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

# The board picture on the screen is exactly the renderer's, pixel for pixel.
"$tool" new "$work/New.BRD"
"$tool" render "$work/New.BRD" --app-folder "$app" --graphics "GB - Editor" --tiles "TS - Editor" \
  --out "$work/expected.png"
import -window "$wid" "$work/screen.png"
read -r bx by < <("$find_picture" "$work/screen.png" "$work/expected.png") ||
  fail "the board picture is not on the screen ($work/screen.png)"
echo "board at $bx,$by in the window"

# A left click on cell (3,3) opens it with tile 1.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + bx + 2 * 48 + 24)) $((Y + by + 2 * 48 + 24)) click 1
wait_for window '^Quindelo : Board Editor \[New Board\]$' || fail "title lost"

# Save As from the keyboard: Ctrl+A, the name, Enter.
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+a
sleep 0.5
xdotool type --delay 20 "Castle"
xdotool key Return
wait_for window '^Quindelo : Board Editor \[Castle\]$' || fail "Save As did not name the board"
[ "$(stat -c %s "$app/Boards/Castle.BRD")" = 16296 ] || fail "Castle.BRD not written"
"$tool" info "$app/Boards/Castle.BRD" --json | grep -q '"tiles":1' || fail "the saved board lacks the tile"

# A jump pair placed with two clicks (F3, the right face of (2,3), the left face of (4,3)), the
# pair lit up under the pointer, then saved with Ctrl+S.
wid=$(window '^Quindelo : Board Editor \[Castle\]$')
eval "$(xdotool getwindowgeometry --shell "$wid")"
cell() { echo $((X + bx + 48 * ($1 - 1) + $3)) $((Y + by + 48 * ($2 - 1) + $4)); }
xdotool windowfocus --sync "$wid"
xdotool key F3
sleep 0.3
xdotool mousemove $(cell 2 3 44 24) click 1
sleep 0.3
xdotool mousemove $(cell 4 3 4 24) click 1
sleep 0.3
xdotool mousemove $(cell 3 5 24 24)
sleep 0.3
import -window "$wid" -crop 48x48+$((bx + 48))+$((by + 96)) "$work/plain.png"
xdotool mousemove $(cell 2 3 44 24)
sleep 0.3
import -window "$wid" -crop 48x48+$((bx + 48))+$((by + 96)) "$work/hover.png"
cmp -s <(/usr/bin/convert "$work/plain.png" rgb:-) <(/usr/bin/convert "$work/hover.png" rgb:-) && fail "no hover feedback on the jump end"
xdotool key ctrl+s
wait_for window '^Quindelo : Board Editor \[Castle\]$' || fail "title lost after Ctrl+S"
sleep 0.5
"$tool" info "$app/Boards/Castle.BRD" --json | grep -q '"jumps":1' || fail "the jump pair was not saved"
"$tool" check "$app/Boards/Castle.BRD" >/dev/null || fail "check finds problems in the saved board"

# Exit through the menu: open File with a click, then choose Exit with the keyboard.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 15)) $((Y + 10)) click 1
sleep 0.3
xdotool key e
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the editor did not close"
wait "$pid" || fail "the editor exited with $?"
[ "$(stat -c %s "$app/System/Board Editor.CFG")" = 157 ] || fail "configuration not written"
head -c 12 "$app/System/Board Editor.CFG" | tail -c 11 | grep -q 'GB - Editor' || fail "configuration content"
echo "editor end-to-end: ok"
