#!/usr/bin/env bash
# Plays the real program's intro on a private 640 x 480 virtual X server: the
# screen must come to show the TITLE picture (not the LOGO), and Esc must then
# end the program with 0. Keeps the screenshot for a look.
# Usage: xvfb_title.sh PROGRAM JPEG_DIR SHOT.png
set -u
program=$1
jpegs=$2
shot=$3
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# SDL loads the X11 libraries itself and unloads them at quit, so what they
# keep to the end shows as leaks of unknown code in the sanitizer builds. Our
# own leaks are checked by the unit tests; here only the X11 path runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Root-mean-square difference (0 to 1) between the screen and a picture,
# above the prompt (drawn from y = 320 down).
difference() {
  convert "$work/shot.png" -crop 640x320+0+0 +repage "$work/top.png"
  convert "$1" -crop 640x320+0+0 +repage "$work/want.png"
  compare -metric RMSE "$work/top.png" "$work/want.png" null: 2>&1 |
    sed -n 's/.*(\(.*\)).*/\1/p'
}

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy

"$program" >"$work/out" 2>"$work/err" &
program_pid=$!

# The intro lasts some 4 s: three transitions and the logo's hold.
title=""
for _ in $(seq 60); do
  sleep 0.5
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$work/err")"
  # xwd, not import: import leaves the keyboard unusable for the Esc below.
  xwd -root -silent -display "$DISPLAY" >"$work/shot.xwd" || continue
  convert "xwd:$work/shot.xwd" "$work/shot.png" || continue
  d=$(difference "$jpegs/TITLE.jpg")
  [ -n "$d" ] && awk "BEGIN { exit !($d < 0.04) }" && { title=$d; break; }
done
cp "$work/shot.png" "$shot"
[ -n "$title" ] || fail "the screen never showed the title picture (kept in $shot)"
logo=$(difference "$jpegs/LOGO.jpg")
awk "BEGIN { exit !($logo > 0.15) }" || fail "the screen is as close to the logo ($logo)"
echo "ok: the title picture is shown (difference $title, from the logo $logo)"
convert "$work/shot.png" -crop 384x32+128+320 +repage "$work/top.png"
convert "$jpegs/TITLE.jpg" -crop 384x32+128+320 +repage "$work/want.png"
prompt=$(compare -metric RMSE "$work/top.png" "$work/want.png" null: 2>&1 |
  sed -n 's/.*(\(.*\)).*/\1/p')
awk "BEGIN { exit !($prompt > 0.1) }" || fail "no prompt drawn over the picture ($prompt)"
echo "ok: the prompt is drawn (difference $prompt in its line)"

xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "Esc did not end the program"
wait "$program_pid"
code=$?
program_pid=""
[ "$code" -eq 0 ] || fail "after Esc the exit code is $code: $(cat "$work/err")"
echo "ok: Esc ends it with exit code 0"
exit 0
