# Helpers of the end-to-end scripts (sourced). Each script keeps its own fail(), which knows what
# it started.

# fresh_app_folder DEFAULTS WORK: an empty WORK with a fresh home and an application folder
# ($app) holding the default graphics and sounds and empty Boards and System folders; the
# program will use X.
fresh_app_folder() {
  rm -rf "$2"
  mkdir -p "$2/home" "$2/app/Boards" "$2/app/System"
  cp -r "$1/Graphics" "$1/Sounds" "$2/app/"
  export HOME=$2/home XDG_CONFIG_HOME=$2/home/.config XDG_DATA_HOME=$2/home/.local/share
  export QT_QPA_PLATFORM=xcb
  app=$2/app
}

# wait_for COMMAND...: retries for up to 10 s.
wait_for() {
  for _ in $(seq 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}
# The first window whose title matches the regular expression.
window() { xdotool search --name "$1" | head -1; }
# The last lines the program printed, so that a failure in CI says why.
show_log() {
  if [ -s "$1" ]; then
    echo "--- last lines of $1:" >&2
    tail -n 40 "$1" >&2
  fi
}
