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
# SDL loads the X11 libraries itself and unloads them at quit, so what they
# keep to the end shows as leaks of unknown code in the sanitizer builds. Our
# own leaks are checked by the unit tests; here only the X11 path runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# start_xvfb WIDTHxHEIGHT: a server on a display number it picks itself.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export SDL_AUDIODRIVER=dummy
}

# The game reads keys as they stand once per pass: hold Esc for a few passes.
press_escape() {
  xdotool keydown Escape
  sleep 0.1
  xdotool keyup Escape
}
