#!/usr/bin/env bash
# One copy per X server: on one virtual server, a copy started as `:N`,
# `:N.0`, `unix:N` or `unix:N.0`, with or without XDG_RUNTIME_DIR, ends at
# once with 0 while another runs, and of copies started together exactly one
# stays. A copy that is stuck opening its window or fails to open it never
# sends another away: not one waiting on its X authority file on the same
# server, not one on a server that never answers.
# Usage: xvfb_one_copy.sh PROGRAM HUNG_X_SERVER
set -u
program=$1
hung_server=$2
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_lib.sh"
# Copies hung on a server do not answer SIGTERM (SDL has taken it): whatever
# of ours is still running at the end goes with SIGKILL.
trap 'for pid in $(jobs -p); do [ "$pid" = "$xvfb_pid" ] || kill -9 "$pid"; done 2>/dev/null
      cleanup' EXIT

# A server that wants its cookie, so that a copy without it cannot open.
cookie=$(mcookie)
xauth -q -f "$work/auth" add :0 . "$cookie" 2>/dev/null
start_xvfb 800x600 -auth "$work/auth"
number=${DISPLAY#:}
xauth -q -f "$work/auth" add ":$number" . "$cookie"
export XAUTHORITY="$work/auth"
mkdir "$work/run" "$work/run2"

pids=()
# start_copy DISPLAY RUNTIME_DIR|-: one copy in the background, its pid in pids.
start_copy() {
  if [ "$2" = "-" ]; then
    env -u XDG_RUNTIME_DIR DISPLAY="$1" "$program" >/dev/null 2>&1 &
  else
    env XDG_RUNTIME_DIR="$2" DISPLAY="$1" "$program" >/dev/null 2>&1 &
  fi
  pids+=($!)
}
windows() { xdotool search --name "Korvessa remake" 2>/dev/null | wc -l; }
# wait_window PID TENTHS: until the copy's window shows; fails if it ends.
wait_window() {
  for _ in $(seq "$2"); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; fail "a copy that should run ended with $?"; }
    [ "$(windows)" -ge 1 ] && return 0
    sleep 0.1
  done
  fail "no window after $(($2 / 10)) s"
}
# wait_lock TENTHS: until a copy holds this server's lock. A copy takes it
# only after its window is up, so a window alone does not yet send others away.
wait_lock() {
  for _ in $(seq "$1"); do
    grep -q "@korvessa-remake/x11/:$number\$" /proc/net/unix && return 0
    sleep 0.1
  done
  fail "no copy took the lock in $(($1 / 10)) s"
}
# settle TENTHS: waits until at most one of pids runs; sets alive and zeros
# (how many ended with 0) and fails on any other exit code.
settle() {
  local left
  for _ in $(seq "$1"); do
    left=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && left=$((left + 1)); done
    [ "$left" -le 1 ] && break
    sleep 0.1
  done
  alive=()
  zeros=0
  for pid in "${pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      alive+=("$pid")
    else
      wait "$pid"
      local code=$?
      [ "$code" -eq 0 ] || fail "a copy ended with $code"
      zeros=$((zeros + 1))
    fi
  done
}
# stop_all [-9] PID...: ends the copies and waits for them.
stop_all() {
  local signal=-TERM
  [ "$1" = "-9" ] && { signal=-KILL; shift; }
  for pid in "$@"; do kill "$signal" "$pid" 2>/dev/null; done
  for pid in "$@"; do wait "$pid" 2>/dev/null; done
}
spellings=(":$number" ":$number.0" "unix:$number" "unix:$number.0")

# While one copy runs, every other spelling and environment ends with 0.
start_copy ":$number" "$work/run"
program_pid=${pids[0]}
wait_window "$program_pid" 150
wait_lock 100
pids=()
start=$(date +%s%N)
for spelling in "${spellings[@]}"; do
  start_copy "$spelling" "$work/run2"
  start_copy "$spelling" -
done
settle 80
took=$(( ($(date +%s%N) - start) / 1000000 ))
running=$(( ${#alive[@]} + 1 ))
echo "measured: copies running on one server after 1 + ${#pids[@]} starts: $running"
[ "${#alive[@]}" -eq 0 ] || fail "$running copies run side by side"
[ "$(windows)" -eq 1 ] || fail "$(windows) windows on the server"
echo "ok: ${#pids[@]} later copies ended with 0 ($took ms for all)"
stop_all "$program_pid"
program_pid=""

# Started together, exactly one stays and the others end with 0.
pids=()
for spelling in "${spellings[@]}"; do
  start_copy "$spelling" "$work/run"
  start_copy "$spelling" -
done
settle 200
echo "measured: copies running of ${#pids[@]} started together: ${#alive[@]}"
[ "${#alive[@]}" -eq 1 ] || fail "${#alive[@]} of the copies started together run"
program_pid=${alive[0]}
wait_window "$program_pid" 100
[ "$(windows)" -eq 1 ] || fail "$(windows) windows on the server"
echo "ok: of ${#pids[@]} copies started together one runs, $zeros ended with 0"
stop_all "$program_pid"
program_pid=""

# A copy stuck opening its window on this very server (its authority file is
# a pipe nobody writes) and then failing (the server refuses it without the
# cookie) does not count as running.
mkfifo "$work/stuck"
env XAUTHORITY="$work/stuck" XDG_RUNTIME_DIR="$work/run" "$program" >/dev/null 2>&1 &
stuck_pid=$!
sleep 1
kill -0 "$stuck_pid" 2>/dev/null || fail "the copy without its cookie did not wait for it"
pids=()
start_copy ":$number" "$work/run"
program_pid=${pids[0]}
wait_window "$program_pid" 150
echo "ok: a copy stuck opening on the same server does not send another away"
: >"$work/stuck"
wait "$stuck_pid"
code=$?
[ "$code" -eq 255 ] || fail "the copy without its cookie ended with $code, not 255"
kill -0 "$program_pid" 2>/dev/null || fail "the running copy ended with the failed one"
echo "ok: the copy without its cookie fails with 255 and the other runs on"
stop_all "$program_pid"
program_pid=""

# A server that takes the connection and never answers: a copy hangs there,
# and the next copy on that server is not sent away by it.
"$hung_server" 700 >"$work/hung" &
hung_pid=$!
for _ in $(seq 50); do [ -s "$work/hung" ] && break; sleep 0.1; done
[ -s "$work/hung" ] || fail "the hung server did not start"
hung=$(cat "$work/hung")
pids=()
start_copy ":$hung" "$work/run"
sleep 1
start_copy ":$hung" "$work/run"
sleep 2
for pid in "${pids[@]}"; do
  kill -0 "$pid" 2>/dev/null && continue
  wait "$pid"
  code=$?
  fail "a copy on the server that never answers ended with $code"
done
stop_all -9 "${pids[@]}"
kill "$hung_pid"
wait "$hung_pid" 2>/dev/null
echo "ok: a copy hung on a server does not send the next one away"
exit 0
