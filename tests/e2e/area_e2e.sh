#!/usr/bin/env bash
# Areas as a user works with them, in real X windows (run under xvfb-run): in one editor an area
# of "Classic 24" is selected with the mouse, dragged two cells right and one down, saved, and
# copied; a second editor opens "Jump Gates" and pastes it from the system clipboard with a click,
# then mirrors the whole board and undoes the mirror. Every step is saved with Ctrl+S and the
# file compared, byte for byte, with what the same steps make of the boards in area_steps.
#   area_e2e.sh EDITOR TOOL FIND_PICTURE AREA_STEPS DEFAULT_APPFOLDER WORK
set -euo pipefail
editor=$1 tool=$2 find_picture=$3 steps=$4 defaults=$5 work=$6

source "$(dirname "$0")/common.sh"
fresh_app_folder "$defaults" "$work"
mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
cp "$defaults/Boards/Classic 24.BRD" "$defaults/Boards/Jump Gates.BRD" "$app/Boards/"
cp "$app/Boards/Classic 24.BRD" "$work/Classic 24.orig"
cp "$app/Boards/Jump Gates.BRD" "$work/Jump Gates.orig"

fail() {
  echo "FAIL: $*" >&2
  show_log "$work/editor1.log"
  show_log "$work/editor2.log"
  [ -n "${pid1:-}" ] && kill "$pid1" 2>/dev/null
  [ -n "${pid2:-}" ] && kill "$pid2" 2>/dev/null
  exit 1
}

# start NAME LOG: an editor on Boards/NAME.BRD; sets wid, and bx/by, the board's place in it.
start() {
  "$editor" --app-folder "$app" "$app/Boards/$1.BRD" >"$work/$2" 2>&1 &
  started=$!
  wait_for window "^Quindelo : Board Editor \[$1\]\$" || fail "no editor window for $1"
  wid=$(window "^Quindelo : Board Editor \[$1\]\$")
  sleep 0.8
  "$tool" render "$app/Boards/$1.BRD" --app-folder "$app" --graphics "GB - Editor" --tiles "TS - Editor" \
    --out "$work/expected.png"
  import -window "$wid" "$work/screen.png"
  read -r bx by < <("$find_picture" "$work/screen.png" "$work/expected.png") || fail "$1 is not on the screen"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}
cell() { echo $((X + bx + 48 * ($1 - 1) + 24)) $((Y + by + 48 * ($2 - 1) + 24)); }
# drag X1 Y1 X2 Y2: the left button held from the middle of one cell to the middle of another.
drag() {
  read -r ax ay < <(cell "$1" "$2")
  read -r zx zy < <(cell "$3" "$4")
  xdotool mousemove "$ax" "$ay" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((ax + (zx - ax) * i / 8)) $((ay + (zy - ay) * i / 8))
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.3
}
# saved NAME EXPECTED WHAT: Ctrl+S, then the board file must be EXPECTED byte for byte.
saved() {
  xdotool key --clearmodifiers ctrl+s
  for _ in $(seq 50); do cmp -s "$app/Boards/$1.BRD" "$2" && return 0; sleep 0.1; done
  fail "$3: the saved $1 differs from $2"
}

start "Classic 24" editor1.log
pid1=$started
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+r
sleep 0.3
drag 2 2 3 3   # selects the 2 x 2 area at (2, 2)
drag 2 2 4 3   # moves it by (2, 1)
"$steps" "$work/Classic 24.orig" "$work/Moved.BRD" move=2,2,2,2,2,1 || fail "area_steps move"
cmp -s "$work/Classic 24.orig" "$work/Moved.BRD" && fail "the move would change nothing"
saved "Classic 24" "$work/Moved.BRD" "the move"
xdotool key --clearmodifiers ctrl+c
sleep 0.3

# Another board in a second editor: the area comes through the system clipboard.
start "Jump Gates" editor2.log
pid2=$started
xdotool windowfocus --sync "$wid"
read -r px py < <(cell 3 3)
xdotool mousemove "$px" "$py"
sleep 0.2
xdotool key --clearmodifiers ctrl+v
sleep 0.5
xdotool mousemove $((px + 4)) "$py" # the stamp follows the pointer
sleep 0.2
xdotool click 1
sleep 0.3
xdotool key Escape
"$steps" "$work/Jump Gates.orig" "$work/Pasted.BRD" "paste=$work/Moved.BRD,4,3,2,2,3,3" || fail "area_steps paste"
cmp -s "$work/Jump Gates.orig" "$work/Pasted.BRD" && fail "the paste would change nothing"
saved "Jump Gates" "$work/Pasted.BRD" "the paste"

# Tools › Mirror Left-Right from the keyboard, then Undo.
xdotool key --clearmodifiers alt+t
sleep 0.4
xdotool key m
sleep 0.3
"$steps" "$work/Pasted.BRD" "$work/Mirrored.BRD" mirror-lr || fail "area_steps mirror"
cmp -s "$work/Pasted.BRD" "$work/Mirrored.BRD" && fail "the mirror would change nothing"
saved "Jump Gates" "$work/Mirrored.BRD" "the mirror"
xdotool key --clearmodifiers ctrl+z
sleep 0.3
saved "Jump Gates" "$work/Pasted.BRD" "undoing the mirror"

kill "$pid2" "$pid1" 2>/dev/null || true
echo "areas end-to-end: ok"
