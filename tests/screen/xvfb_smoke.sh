#!/usr/bin/env bash
# Runs one of our programs on a private virtual X server: it must start full
# screen, end with 0 on Esc, end with -1 without a display and let a second
# copy end at once with 0. With --black the picture must also be all black,
# and the pass lengths the program prints are reported.
# Usage: xvfb_smoke.sh PROGRAM [--black]
set -u
program=$1
black=${2:-}
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_lib.sh"

# No display at all: the platform cannot start.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 20 "$program" >/dev/null 2>&1
code=$?
[ "$code" -eq 255 ] || fail "without a display the exit code is $code, not 255"
echo "ok: no display gives exit code 255"

start_xvfb 1024x768

"$program" >"$work/out" 2>"$work/err" &
program_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "Korvessa remake" 2>/dev/null | head -1)
  [ -n "$window" ] && break
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    fail "the program ended at start with $?: $(cat "$work/err")"
  fi
  sleep 0.1
done
[ -n "$window" ] || fail "no window named Korvessa remake"
# The window may take a moment to cover the screen on a busy machine.
for _ in $(seq 50); do
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "1024x768" ] && break
  sleep 0.2
done
[ "$geometry" = "1024x768" ] || fail "window is $geometry, not the whole 1024x768 screen"
echo "ok: full-screen window $geometry"

if [ "$black" = "--black" ]; then
  # xwd, not import: import leaves the keyboard unusable for the Esc below.
  xwd -root -silent -display "$DISPLAY" >"$work/shot.xwd" || fail "no screenshot"
  brightest=$(convert "xwd:$work/shot.xwd" -format "%[fx:maxima]" info:)
  [ "$brightest" = "0" ] || fail "the picture is not all black (brightest $brightest)"
  echo "ok: the picture is black"
fi

# A second copy while this one runs ends at once with 0.
start=$(date +%s%N)
timeout 10 "$program" >/dev/null 2>&1
code=$?
took=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$code" -eq 0 ] || fail "the second copy ended with $code"
# A copy that ran the game would never end by itself; the bound only keeps a
# slow exit on a loaded machine (sanitizers, parallel tests) from passing as one.
[ "$took" -lt 8000 ] || fail "the second copy took $took ms"
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended with the second"
echo "ok: a second copy ends at once with 0 ($took ms)"

# The game reads Esc only between passes, not during its intro: press it
# again every half second until the program has ended.
sleep 1
expect_escape_ends 60 5
[ -s "$work/out" ] && echo "measured: $(cat "$work/out")"
exit 0
