#!/usr/bin/env bash
# Photographs the Windows editor as a user sees it: the mingw build's test host opens the editor in
# a window of its own under wine on a virtual X screen, turns three knobs, types 250 into the
# "Delay" read-out, and holds the window open while the whole screen is taken (ImageMagick's
# import). Usage: editor-screenshot.sh [OUTPUT_FOLDER]   (default out/; needs the mingw build)
# Writes screen.png (the whole virtual screen) and editor-window.png (the editor cut out of it).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-out}
mkdir -p "$out"
program=build/mingw/tests/editor-win/editor_window_test.exe
[ -f "$program" ] || { echo "editor-screenshot: build the mingw preset first ($program)" >&2; exit 1; }
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/velmora/wineprefix}" WINEDEBUG=-all

# A display of our own, above the numbers people's own servers use.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 640x240x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

log=$(mktemp)
VELMORA_SHOW_SECONDS=4 bash cmake/wine-run.sh "$wine" "$program" --gtest_also_run_disabled_tests \
  --gtest_filter='*StaysOpenForAScreenshot' >"$log" 2>&1 &
host=$!
for _ in $(seq 100); do grep -q "editor open" "$log" && break; sleep 0.1; done
sleep 0.5
import -window root "$out/screen.png"
# The host's window client area starts one border pixel inside (60, 60).
convert "$out/screen.png" -crop 300x100+61+61 +repage "$out/editor-window.png"
wait "$host" || { cat "$log" >&2; exit 1; }
grep "editor open" "$log"
rm -f "$log"
echo "editor-screenshot: wrote $out/screen.png and $out/editor-window.png"
