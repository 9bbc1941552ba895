# Shared by the screen tests: a private virtual X server, the program under
# test, clean-up on exit and key presses. Source it after setting `work`.
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null
    sleep 1
    kill -9 "$program_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# One copy runs per display, and each test has a server of its own, so tests
# side by side never take each other for a running copy. A runtime dir of our
# own keeps the no-display starts off the user's Wayland desktop, which SDL
# would find there by its default socket name.
export XDG_RUNTIME_DIR="$work"
# SDL loads the X11 libraries itself and unloads them at quit, so what they
# keep to the end shows as leaks of unknown code in the sanitizer builds. Our
# own leaks are checked by the unit tests; here only the X11 path runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

. "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib.sh"

# start_xvfb WIDTHxHEIGHT [ARGS...]: a server on a display number it picks
# itself, with Xvfb's further ARGS.
start_xvfb() {
  xvfb_start "$work" "$1x24" "${@:2}" || fail "Xvfb did not start"
}

# start_program PROGRAM: runs it in the background, its output kept in $work.
start_program() {
  "$1" >"$work/out" 2>"$work/err" &
  program_pid=$!
}

# poll TRIES PAUSE COMMAND...: runs COMMAND every PAUSE seconds until it
# succeeds, at most TRIES times; fails at once if the program ends.
poll() {
  local tries=$1 pause=$2
  shift 2
  for _ in $(seq "$tries"); do
    sleep "$pause"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/err")"
    "$@" && return 0
  done
  return 1
}

# The game reads keys as they stand once per pass: hold Esc for a few passes.
press_escape() {
  xdotool keydown Escape
  sleep 0.1
  xdotool keyup Escape
}

# expect_escape_ends PRESSES TENTHS: presses Esc up to PRESSES times, each
# followed by up to TENTHS tenths of a second for the program to end; it must
# then have ended with exit code 0.
expect_escape_ends() {
  for _ in $(seq "$1"); do
    kill -0 "$program_pid" 2>/dev/null || break
    press_escape
    for _ in $(seq "$2"); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  done
  kill -0 "$program_pid" 2>/dev/null && fail "Esc did not end the program"
  wait "$program_pid"
  local code=$?
  program_pid=""
  [ "$code" -eq 0 ] || fail "after Esc the exit code is $code: $(cat "$work/err")"
  echo "ok: Esc ends it with exit code 0"
}
