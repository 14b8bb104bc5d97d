#!/usr/bin/env bash
# Runs a Windows program under Wine, console only: the emulator of the Windows cross-build
# (CMAKE_CROSSCOMPILING_EMULATOR), so ctest runs the .exe files as it runs Linux programs.
#   wine-run.sh PROGRAM.exe ARGS...   run one program
#   wine-run.sh --start               make the prefix if needed and keep a wineserver up
#   wine-run.sh --stop                end that wineserver and the Windows processes it serves
# The Wine prefix is $WINEPREFIX, by default one per user in the temporary folder; it is made on
# first use (several seconds). Without a lasting wineserver every program pays Wine's start-up
# (seconds); with one, a fraction of a second.
set -euo pipefail

wine=$(command -v wine64 || command -v wine || true)
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi
if [ -z "$wine" ]; then
  echo "wine-run.sh: Wine is not installed (apt-get install wine64)" >&2
  exit 127
fi
server="$(dirname "$(readlink -f "$wine")")/wineserver"
[ -x "$server" ] || server=$(command -v wineserver)

export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/quindelo-wine-$(id -u)}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No window, no desktop: the programs are console programs, and Wine must not look for an X
# server or offer to install Mono or Gecko.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

if [ "${1:-}" = "--stop" ]; then
  "$server" -k 2>/dev/null || true # none is up
  exec "$server" -w
fi

mkdir -p "$WINEPREFIX"
if [ "${1:-}" = "--start" ]; then
  # Before the boot, which would otherwise start a server of its own that ends seconds after.
  "$server" -p 2>/dev/null || true # one is up already
fi
if [ ! -f "$WINEPREFIX/.booted" ]; then
  # One boot even when ctest starts several programs at once.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.booted" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      touch "$WINEPREFIX/.booted"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

if [ "${1:-}" = "--start" ]; then
  exit 0
fi
exec "$wine" "$@"
