# Helpers of the end-to-end scripts (sourced). Each script keeps its own fail(), which knows what
# it started.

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
