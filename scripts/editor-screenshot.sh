#!/usr/bin/env bash
# Photographs the Windows editor as a user sees it: the mingw build's test host opens the editor in
# a window of its own under wine on a virtual X screen, turns three knobs, types 250 into the
# "Delay" read-out, and holds the window open while the whole screen is taken (ImageMagick's
# import).
#
#   editor-screenshot.sh [--build DIR] [OUTPUT_FOLDER]   (DIR default build/mingw, OUTPUT default out/)
#
# Writes screen.png (the whole virtual screen), editor-window.png (the editor cut out of it) and
# editor-own.png (the editor's own picture of itself, its back buffer). The program says that the
# window is up by writing a file, and keeps it open until this script has taken the picture (its
# output is no signal: wine may hold it until the program ends). Fails when the picture is black
# or is not exactly the editor's own.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/mingw
if [ "${1:-}" = --build ]; then
  build=${2:?usage: editor-screenshot.sh [--build DIR] [OUTPUT_FOLDER]}
  shift 2
fi
out=${1:-out}
fail() { echo "editor-screenshot: $*" >&2; exit 1; }
program=$build/tests/editor-win/editor_window_test.exe
[ -f "$program" ] || fail "build the mingw preset first ($program)"
for tool in Xvfb import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool not found (bash scripts/setup.sh windows installs it)"
done
mkdir -p "$out"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/velmora/wineprefix}" WINEDEBUG=-all

work=$(mktemp -d)
xvfb="" host=""
cleanup() {
  [ -z "$host" ] || kill "$host" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A virtual screen of our own; the server picks a free display number.
Xvfb -displayfd 3 -screen 0 640x240x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# The program's signals come through this folder; wine sees the machine's / as drive Z:.
signals=$work/signals
mkdir "$signals"
VELMORA_SCREENSHOT_DIR="Z:${signals//\//\\}" bash cmake/wine-run.sh "$wine" "$program" \
  --gtest_also_run_disabled_tests --gtest_filter='*StaysOpenForAScreenshot' >"$work/log" 2>&1 &
host=$!
for _ in $(seq 1200); do
  [ -e "$signals/open" ] && break
  kill -0 "$host" 2>/dev/null || break
  sleep 0.1
done
if [ ! -e "$signals/open" ]; then
  cat "$work/log" >&2
  fail "the editor did not open (no signal from the program within 120 s)"
fi
import -window root "$out/screen.png"
touch "$signals/taken"
status=0
wait "$host" || status=$?
host=""
[ "$status" = 0 ] || { cat "$work/log" >&2; fail "the test host failed (exit $status)"; }
cp "$signals/editor-own.png" "$out/editor-own.png"

# The host's window client area starts one border pixel inside (60, 60).
convert "$out/screen.png" -crop 300x100+61+61 +repage "$out/editor-window.png"
colours=$(convert "$out/editor-window.png" -format %k info:)
brightest=$(convert "$out/editor-window.png" -colorspace Gray -format '%[fx:maxima]' info:)
if [ "$colours" -le 1 ] || awk -v b="$brightest" 'BEGIN { exit !(b < 0.05) }'; then
  fail "$out/editor-window.png is black or blank ($colours colour(s), brightest $brightest)"
fi
convert "$out/editor-window.png" -alpha off "$work/shown.png"
convert "$out/editor-own.png" -alpha off "$work/own.png"
differing=$(compare -metric AE "$work/shown.png" "$work/own.png" null: 2>&1) || true
[ "$differing" = 0 ] ||
  fail "$out/editor-window.png differs from the editor's own picture $out/editor-own.png in $differing pixels"
echo "editor-screenshot: wrote $out/screen.png and $out/editor-window.png ($colours colours, the editor's own picture exactly)"
