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
. "$(dirname "$0")/xvfb_lib.sh"

# Root-mean-square difference (0 to 1) between the screen and a picture,
# above the prompt (drawn from y = 320 down).
difference() {
  convert "$work/shot.png" -crop 640x320+0+0 +repage "$work/top.png"
  convert "$1" -crop 640x320+0+0 +repage "$work/want.png"
  compare -metric RMSE "$work/top.png" "$work/want.png" null: 2>&1 |
    sed -n 's/.*(\(.*\)).*/\1/p'
}

start_xvfb 640x480

start_program "$program"

# The prompt's line against the picture's (0 to 1).
prompt_difference() {
  convert "$work/shot.png" -crop 384x32+128+320 +repage "$work/line.png"
  convert "$jpegs/TITLE.jpg" -crop 384x32+128+320 +repage "$work/want-line.png"
  compare -metric RMSE "$work/line.png" "$work/want-line.png" null: 2>&1 |
    sed -n 's/.*(\(.*\)).*/\1/p'
}

# The intro lasts some 4 s: three transitions and the logo's hold. The last
# transition's frame is the picture alone, and it stays up while the title
# tune starts, so the title counts once its first frame with the prompt is up.
title=""
prompt=""
title_shown() {
  # xwd, not import: import leaves the keyboard unusable for the Esc below.
  xwd -root -silent -display "$DISPLAY" >"$work/shot.xwd" &&
    convert "xwd:$work/shot.xwd" "$work/shot.png" || return 1
  local d p
  d=$(difference "$jpegs/TITLE.jpg")
  [ -n "$d" ] && awk "BEGIN { exit !($d < 0.04) }" || return 1
  title=$d
  p=$(prompt_difference)
  [ -n "$p" ] && awk "BEGIN { exit !($p > 0.1) }" && prompt=$p
}
poll 60 0.5 title_shown
cp "$work/shot.png" "$shot"
[ -n "$title" ] || fail "the screen never showed the title picture (kept in $shot)"
logo=$(difference "$jpegs/LOGO.jpg")
awk "BEGIN { exit !($logo > 0.15) }" || fail "the screen is as close to the logo ($logo)"
echo "ok: the title picture is shown (difference $title, from the logo $logo)"
[ -n "$prompt" ] || fail "no prompt drawn over the picture ($(prompt_difference))"
echo "ok: the prompt is drawn (difference $prompt in its line)"

expect_escape_ends 1 100
exit 0
