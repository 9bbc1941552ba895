# Shared by our shell scripts, which source it: the Debian package check and
# a private virtual X server.

# install_missing PACKAGE...: installs those of the Debian packages that are
# not installed yet, with sudo when not root; does nothing when none is missing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# xvfb_start DIR WIDTHxHEIGHTxDEPTH [ARGS...]: an Xvfb with the further ARGS
# on a display number it picks itself (written to DIR/display), its pid in
# xvfb_pid; SDL is pointed at it, with no sound device. Returns 1 when the
# server did not come up; stopping it is the caller's (kill "$xvfb_pid").
xvfb_start() {
  Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp "${@:3}" 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || return 1
  export DISPLAY=":$(cat "$1/display")"
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export SDL_AUDIODRIVER=dummy
}
