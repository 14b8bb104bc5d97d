#!/usr/bin/env bash
# Test play as a user does it, in a real X window (run under xvfb-run): a sample board opened from
# the Boards folder, scramble off, F10, one tile dragged one cell, Esc, Yes to keep the pattern,
# Ctrl+S; the saved pattern must be what `quindelo-board move` makes of the same move. Where
# PulseAudio is installed, the move sound is played into a null sink and must be heard there.
#   testplay_e2e.sh EDITOR TOOL FIND_PICTURE DEFAULT_APPFOLDER WORK
set -euo pipefail
editor=$1 tool=$2 find_picture=$3 defaults=$4 work=$5

source "$(dirname "$0")/common.sh"
fresh_app_folder "$defaults" "$work"
mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
cp "$defaults/Boards/Round the Bend.BRD" "$app/Boards/"
board="$app/Boards/Round the Bend.BRD"
# Settings of a first run, but no scramble before a test.
{
  printf '\x0bGB - Editor'; head -c 39 /dev/zero
  printf '\x0bTS - Editor'; head -c 39 /dev/zero
  printf '\x00\x01\x01\x00'
  printf '\x07DefMove'; head -c 43 /dev/zero
} >"$app/System/Board Editor.CFG"

fail() {
  echo "FAIL: $*" >&2
  show_log "$work/editor.log"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "${rec:-}" ] && kill "$rec" 2>/dev/null
  [ -n "${pulse:-}" ] && pulseaudio -k 2>/dev/null
  exit 1
}

# The first legal move of the board, found with the tool.
move=
for x in $(seq 2 6); do
  for y in $(seq 2 6); do
    for d in 1 2 3 4; do
      if "$tool" move "$board" --json "$x,$y,$d" | grep -q '"result":true'; then move="$x $y $d"; break 3; fi
    done
  done
done
[ -n "$move" ] || fail "no legal move on the sample board"
read -r mx my md <<<"$move"
"$tool" move "$board" "$mx,$my,$md" --out "$work/Expected.BRD" >/dev/null

# A null sink to play into, when PulseAudio is there.
if command -v pulseaudio >/dev/null && command -v parec >/dev/null; then
  pulseaudio -D -n --exit-idle-time=-1 --log-target=file:"$work/pulse.log" \
    -L module-native-protocol-unix -L "module-null-sink sink_name=nullsink" 2>/dev/null && pulse=1
  # The null sink holds back very short sounds: a half-second tone is the move sound here.
  command -v sox >/dev/null && sox -n -r 44100 -b 16 -c 1 "$app/Sounds/DefMove.WAV" synth 0.5 sine 440 vol 0.4
  if wait_for pactl info; then
    parec -d nullsink.monitor --format=s16le --rate=44100 --channels=1 --file-format=wav "$work/rec.wav" &
    rec=$!
  else
    echo "note: no PulseAudio server could be started; the move plays silently"
  fi
fi

"$editor" --app-folder "$app" "$board" >"$work/editor.log" 2>&1 &
pid=$!
wait_for window '^Quindelo : Board Editor \[Round the Bend\]$' || fail "no editor window"
wid=$(window '^Quindelo : Board Editor \[Round the Bend\]$')
sleep 0.5
"$tool" render "$board" --app-folder "$app" --graphics "GB - Editor" --tiles "TS - Editor" --out "$work/expected.png"
import -window "$wid" "$work/screen.png"
read -r bx by < <("$find_picture" "$work/screen.png" "$work/expected.png") || fail "the board is not on the screen"

xdotool windowfocus --sync "$wid"
xdotool key F10
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
cx=$((X + bx + 48 * (mx - 1) + 24)) cy=$((Y + by + 48 * (my - 1) + 24))
dx=$(( md == 1 ? -1 : md == 2 ? 1 : 0 )) dy=$(( md == 3 ? -1 : md == 4 ? 1 : 0 ))
xdotool mousemove "$cx" "$cy" mousedown 1
for i in $(seq 4 4 48); do xdotool mousemove $((cx + dx * i)) $((cy + dy * i)); sleep 0.01; done
xdotool mouseup 1
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key y # the keep question: No is its default button
sleep 0.5
xdotool windowfocus --sync "$wid"
xdotool key ctrl+s
sleep 1
cmp -s -n 574 -i 376 "$board" "$work/Expected.BRD" ||
  fail "the saved pattern differs from what quindelo-board move makes of $mx,$my,$md"

if [ -n "${rec:-}" ]; then
  sleep 3 # the null sink plays with a long latency; the editor keeps the sound alive meanwhile
  kill "$pid" 2>/dev/null || true
  kill -INT "$rec"; wait "$rec" || true
  pulseaudio -k 2>/dev/null || true
  if command -v sox >/dev/null; then
    peak=$(sox "$work/rec.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
    echo "recorded peak amplitude: $peak"
    awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "no move sound reached the null sink"
  fi
fi
kill "$pid" 2>/dev/null || true
echo "test play end-to-end: ok ($mx,$my,$md)"
