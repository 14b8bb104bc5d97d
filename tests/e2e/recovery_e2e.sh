#!/usr/bin/env bash
# Crash recovery as a user meets it, in real X windows (run under xvfb-run): a board opened from
# the command line gets a tile, its recovery copy appears, a second editor started meanwhile asks
# nothing, the first editor is killed with SIGKILL, the next start asks to restore, Yes brings
# back the edited board on screen while its file stays as it was, and Save As writes the edit.
#   recovery_e2e.sh EDITOR TOOL FIND_PICTURE DEFAULT_APPFOLDER WORK
set -euo pipefail
editor=$1 tool=$2 find_picture=$3 defaults=$4 work=$5

source "$(dirname "$0")/common.sh"
fresh_app_folder "$defaults" "$work"
recovery=$XDG_DATA_HOME/Quindelo/Recovery
pids=()

fail() {
  echo "FAIL: $*" >&2
  show_log "$work/editor.log"
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  exit 1
}
# The windows of process $1 titled like $2.
window_of() { xdotool search --all --pid "$1" --name "$2" | head -1; }
copies() { find "$recovery" -maxdepth 1 -name '*.recovery' 2>/dev/null; }
has_copy() { [ -n "$(copies)" ]; }
# Where PICTURE is in a screenshot of window $1: "x y" relative to the window.
locate() {
  import -window "$1" "$work/screen.png"
  "$find_picture" "$work/screen.png" "$2"
}
start_editor() {
  "$editor" --app-folder "$app" "$@" >>"$work/editor.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}

"$tool" new "$app/Boards/Castle.BRD"
cp "$app/Boards/Castle.BRD" "$work/Castle.orig"
"$tool" render "$app/Boards/Castle.BRD" --app-folder "$app" --graphics "GB - Editor" --tiles "TS - Editor" \
  --out "$work/castle.png"
convert "$work/castle.png" -crop 288x48+0+0 +repage "$work/castle-top.png"

# 1. Open Castle from the command line and place a tile on cell (3,3).
start_editor "$app/Boards/Castle.BRD"
first=$pid
wait_for window '^Quindelo : Board Editor \[Castle\]$' || fail "no editor window with Castle"
wid=$(window '^Quindelo : Board Editor \[Castle\]$')
sleep 0.5
read -r bx by < <(locate "$wid" "$work/castle.png") || fail "the Castle board is not on the screen"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + bx + 2 * 48 + 24)) $((Y + by + 2 * 48 + 24)) click 1
xdotool mousemove 0 0
wait_for has_copy || fail "no recovery copy was written after the edit"
cmp -s "$app/Boards/Castle.BRD" "$work/Castle.orig" || fail "the board file changed without a save"
window "^Quindelo : Board Editor \[Castle\]$" >/dev/null || fail "the title changed"

# The edited board as the screen shows it, found by its top row, which the edit left alone.
read -r bx by < <(locate "$wid" "$work/castle-top.png") || fail "the board is no longer on the screen"
cp "$work/screen.png" "$work/edited-screen.png"
convert "$work/edited-screen.png" -crop "288x288+$bx+$by" +repage "$work/edited.png"
"$find_picture" "$work/edited-screen.png" "$work/castle.png" >/dev/null && fail "the click did not change the board"

# 2. A second editor while the first runs: the first one's copy is not a crash.
start_editor
second=$pid
wait_for window_of "$second" '^Quindelo : Board Editor' || fail "the second editor did not start"
sleep 1
window '^Board Editor$' >/dev/null && fail "the second editor offered the running editor's copy"
kill -9 "$second"
wait "$second" 2>/dev/null || true

# 3. Kill the first editor without a chance to clean up.
kill -9 "$first"
wait "$first" 2>/dev/null || true
has_copy || fail "the recovery copy did not survive the kill"

# 4. The next start asks; Return chooses the default button, Yes.
start_editor
third=$pid
wait_for window '^Board Editor$' || fail "no restore question at start-up"
for _ in 1 2 3; do
  box=$(window '^Board Editor$') || break
  [ -n "$box" ] || break
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_for window '^Quindelo : Board Editor \[Castle\]$' && break
done
wait_for window '^Quindelo : Board Editor \[Castle\]$' || fail "Yes did not restore the board named Castle"
wid=$(window '^Quindelo : Board Editor \[Castle\]$')
sleep 0.5
xdotool mousemove 0 0
locate "$wid" "$work/edited.png" >/dev/null || fail "the restored board on screen is not the edited one ($work/screen.png)"
cmp -s "$app/Boards/Castle.BRD" "$work/Castle.orig" || fail "restoring wrote the board file"

# 5. Save As from the keyboard: Ctrl+A, select the offered name, a new name, Enter.
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+a
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "Restored"
xdotool key Return
wait_for window '^Quindelo : Board Editor \[Restored\]$' || fail "Save As did not name the board"
[ "$(stat -c %s "$app/Boards/Restored.BRD")" = 16296 ] || fail "Restored.BRD not written"
"$tool" info "$app/Boards/Restored.BRD" --json | grep -q '"tiles":1' || fail "the saved board lacks the tile"
cmp -s "$app/Boards/Castle.BRD" "$work/Castle.orig" || fail "Save As wrote Castle.BRD"
wait_for eval '! has_copy' || fail "the recovery copy outlived the save"

# 6. Exit from the menu: nothing to ask, nothing left behind.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 15)) $((Y + 10)) click 1
sleep 0.3
xdotool key e
for _ in $(seq 100); do kill -0 "$third" 2>/dev/null || break; sleep 0.1; done
kill -0 "$third" 2>/dev/null && fail "the editor did not close"
wait "$third" || fail "the editor exited with $?"
has_copy && fail "a recovery copy is left after a clean exit: $(copies)"
echo "recovery end-to-end: ok"
