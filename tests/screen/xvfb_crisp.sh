#!/usr/bin/env bash
# Runs the real program full screen on a private virtual X server larger than
# 640 x 480. The title, shrunk back to 640 x 480 from where it shows between
# the black bars, must match the title picture; and on the battle screen every
# 1-pixel border of the boxes must carry the same weight on screen, wherever
# it falls among the screen's pixels. Keeps the screenshots for a look.
# Usage: xvfb_crisp.sh PROGRAM JPEG_DIR WIDTHxHEIGHT SHOT_PREFIX MAX_SPREAD
# MAX_SPREAD: the largest (heaviest - lightest) / lightest border allowed.
set -u
program=$1
jpegs=$2
size=$3
shots=$4
max_spread=$5
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_lib.sh"

width=${size%x*}
height=${size#*x}
# Where the 640 x 480 picture shows: the largest 4:3 area, centred.
if [ $((width * 480)) -gt $((height * 640)) ]; then
  ph=$height
  pw=$(((height * 640 + 240) / 480))
else
  pw=$width
  ph=$(((width * 480 + 320) / 640))
fi
px=$(((width - pw) / 2))
py=$(((height - ph) / 2))

# The screen now, and the picture area of it as shot.png.
screenshot() {
  # xwd, not import: import leaves the keyboard unusable for the Esc below.
  xwd -root -silent -display "$DISPLAY" >"$work/shot.xwd" &&
    convert "xwd:$work/shot.xwd" -crop "${pw}x${ph}+${px}+${py}" +repage "$work/shot.png"
}
# compare METRIC: the normalised difference between the picture area shrunk
# to 640 x 480 and the title picture, above the prompt (drawn from y = 320).
title_difference() {
  convert "$work/shot.png" -filter Triangle -resize 640x480! -crop 640x320+0+0 +repage \
    "$work/small.png" &&
    convert "$jpegs/TITLE.jpg" -crop 640x320+0+0 +repage "$work/want.png" &&
    compare -metric "$1" "$work/small.png" "$work/want.png" null: 2>&1 |
    sed -n 's/.*(\(.*\)).*/\1/p'
}
# The colour "R G B" on screen at the centre of the game's pixel (X, Y).
colour_at() {
  convert "$work/shot.png" -crop "1x1+$(($1 * pw / 640 + pw / 1280))+$(($2 * ph / 480 + ph / 960))" \
    -depth 8 -format "%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]" info:
}
is_white() { awk -v c="$1" 'BEGIN { split(c, v, " "); exit !(v[1] > 230 && v[2] > 230 && v[3] > 230) }'; }
is_red() { awk -v c="$1" 'BEGIN { split(c, v, " "); exit !(v[1] > 200 && v[2] < 60 && v[3] < 60) }'; }

start_xvfb "$size"
start_program "$program"

# The intro lasts some 4 s before the title shows.
title=""
title_shown() {
  screenshot || return 1
  local d
  d=$(title_difference RMSE)
  [ -n "$d" ] && awk "BEGIN { exit !($d < 0.04) }" && title=$d
}
poll 120 0.25 title_shown
cp "$work/shot.png" "$shots-title.png"
[ -n "$title" ] || fail "the screen never showed the title picture (kept in $shots-title.png)"
mean=$(title_difference MAE)
awk "BEGIN { exit !($mean < 0.02) }" || fail "the title shrunk to 640 x 480 is off by $mean on average"
echo "ok: the title shrunk to 640 x 480 matches the picture (mean error $mean, RMS $title)"

# The title starts the battle while the left button is down.
xdotool mousemove $((width / 2)) $((height / 2)) mousedown 1
sleep 0.3
xdotool mouseup 1

# The battle screen as soon as its boxes show, while the opponent's bar is
# still empty: its fill covers the bottom border of that box.
hud=""
hud_shown() {
  screenshot && is_white "$(colour_at 300 5)" && is_white "$(colour_at 300 40)" &&
    is_red "$(colour_at 300 50)" && hud=1
}
poll 120 0.25 hud_shown
cp "$work/shot.png" "$shots-battle.png"
[ -n "$hud" ] || fail "the battle screen with an empty opponent's bar never showed (kept in $shots-battle.png)"

# Each border, "h ROW" or "v COLUMN" in game pixels, with the places along it
# where it is measured. The boxes: both hit-point frames and the gauge's.
borders="h 5 120 200 280 360 440
h 25 120 200 280 360 440
v 88 10 15 20
v 479 10 15 20
h 40 120 200 280 360 440
h 60 120 200 280 360 440
v 88 45 50 55
v 479 45 50 55
h 277 240 270 300
h 303 240 270 300
v 222 288 292 298
v 317 288 292 298"
# The weight of a border at a place: across it, the share of white in each
# screen pixel against the colour on its side of the border, summed. A game
# pixel shown w screen pixels wide weighs w.
convert "$work/shot.png" -crop "${pw}x$(((320 * ph + 479) / 480))+0+0" +repage -strip \
  -depth 8 -compress none ppm:"$work/hud.ppm"
weights=$(awk -v s="$(awk "BEGIN { print $pw / 640 }")" -v borders="$borders" '
  # Every place: its screen pixels across the border, between the nearest
  # pixels on either side that lie a whole screen pixel or more away from it
  # (the smoothing of the border reaches less far), and its middle.
  BEGIN {
    lines = split(borders, line, "\n")
    for (l = 1; l <= lines; ++l) {
      k = split(line[l], f, " ")
      places[l] = k - 2
      for (j = 3; j <= k; ++j) {
        p = l SUBSEP j
        across_h[p] = f[1] == "h"
        along[p] = int((f[j] + 0.5) * s)
        first[p] = int(f[2] * s - 1.5)
        last[p] = int((f[2] + 1) * s + 0.5)
        if (last[p] < (f[2] + 1) * s + 0.5) ++last[p]
        mid[p] = (f[2] + 0.5) * s
      }
      name[l] = (f[1] == "h" ? "row " : "column ") f[2]
    }
  }
  # A plain PPM: "P3 WIDTH HEIGHT 255", then R G B for each pixel.
  /^#/ { next }
  {
    for (i = 1; i <= NF; ++i) {
      if (n < 4) {
        if (n == 1) w = $i
        if (n == 3) want_all()
      } else {
        q = int((n - 4) / 3)
        if (q in keep) v[q, (n - 4) % 3] = $i
      }
      ++n
    }
  }
  function want_all(   p, i) {
    for (p in along) for (i = first[p]; i <= last[p]; ++i) keep[pixel(p, i)] = 1
  }
  function pixel(p, i) { return across_h[p] ? i * w + along[p] : along[p] * w + i }
  # The share of white in screen pixel q against the colour of pixel o.
  function share(q, o,   dr, dg, db, d2) {
    dr = 255 - v[o, 0]; dg = 255 - v[o, 1]; db = 255 - v[o, 2]
    d2 = dr * dr + dg * dg + db * db
    if (d2 < 64 * 64) { bad = 1; return 0 }
    return ((v[q, 0] - v[o, 0]) * dr + (v[q, 1] - v[o, 1]) * dg + (v[q, 2] - v[o, 2]) * db) / d2
  }
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    for (l = 1; l <= lines; ++l) {
      out = name[l] ":"
      for (j = 3; j < 3 + places[l]; ++j) {
        p = l SUBSEP j
        weight = 0
        for (i = first[p] + 1; i < last[p]; ++i) {
          side = i + 0.5 < mid[p] ? first[p] : last[p]
          weight += share(pixel(p, i), pixel(p, side))
        }
        out = out sprintf(" %.2f", weight)
        got[j - 2] = weight
      }
      # A line weighs the median of its places: the background behind one
      # place may have a speck right next to the border.
      m = median(got, places[l])
      if (min == "" || m < min) min = m
      if (max == "" || m > max) max = m
      print out sprintf(" (%.2f)", m)
    }
    print "spread " (min > 0 ? sprintf("%.3f", (max - min) / min) : "none")
    if (bad) print "low contrast"
  }' "$work/hud.ppm")
echo "$weights" | sed 's/^/  /'
echo "$weights" | grep -q "low contrast" && fail "a border lies on a background near white"
spread=$(echo "$weights" | sed -n 's/^spread //p')
awk -v d="$spread" -v m="$max_spread" 'BEGIN { exit !(d ~ /^[0-9.]+$/ && d <= m + 0) }' ||
  fail "the borders' weights differ by $spread (at most $max_spread)"
echo "ok: every border weighs the same to within $spread (scale $pw/640)"

expect_escape_ends 60 5
exit 0
