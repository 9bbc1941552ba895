#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the desktop entry and
# its icon, and runs the screen smoke test on the installed program from an
# unrelated working directory: nothing it needs may live beside the build.
# Usage: installed_smoke.sh BUILD_DIR SMOKE_SCRIPT
set -u
build=$1
smoke=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
program="$prefix/bin/korvessa-remake"
desktop="$prefix/share/applications/korvessa-remake.desktop"
icon="$prefix/share/icons/hicolor/256x256/apps/korvessa-remake.png"
[ -x "$program" ] || fail "no program at $program"
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
grep -qx 'Exec=korvessa-remake' "$desktop" || fail "the desktop entry does not start the program"
grep -qx 'Icon=korvessa-remake' "$desktop" || fail "the desktop entry names another icon"
grep -q '^Categories=.*Game;' "$desktop" || fail "the desktop entry is not in the Game category"
[ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "256x256" ] || fail "the icon is not a 256x256 picture"
echo "ok: program, desktop entry and icon installed"

cd / && exec "$smoke" "$program"
