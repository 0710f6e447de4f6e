#!/usr/bin/env bash
# Velmora's own editor in Debian's Ardour 7, used as a user would, on a private Xvfb screen:
#   ardour-editor.sh BUNDLE.vst3|BUNDLE.lv2 VELMORA-RENDER OUT_DIR
# Ardour opens the plug-in's window at start (the session stores it as open), the editor's X11
# window appears inside it, a knob is dragged up and another down with the mouse, a value is
# typed into the read-out; the editor's pixels must then equal the render tool's headless
# (for an LV2 bundle, its mono plug-in with its own X11 user interface)
# snapshot of the same settings. Writes OUT_DIR/ardour-screen.png (the whole screen) and
# OUT_DIR/ardour-editor.png (the editor's window). Exit 0: passed; 1: failed (the reason on
# stderr); 77: Ardour, Xvfb, xdotool or imagemagick missing (skipped).
set -euo pipefail
bundle=$(realpath "$1")
render=$(realpath "$2")
out=$(mkdir -p "$3" && realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool xwininfo import compare /usr/bin/ardour7-lua /usr/lib/ardour7/ardour-vst3-scanner; do
  command -v "$tool" >/dev/null || { echo "ardour-editor: $tool is missing: skipped" >&2; exit 77; }
done
ardour=$(sed -n 's/^exec \$DEBUGGER \([^ ]*\) .*/\1/p' /usr/bin/ardour | head -n1)
[ -x "$ardour" ] || { echo "ardour-editor: no Ardour binary: skipped" >&2; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  if [ $status -ne 0 ] && [ -f "$work/ardour.log" ]; then tail -n 20 "$work/ardour.log" >&2; fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
fail() { echo "ardour-editor: $*" >&2; exit 1; }
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Everything Ardour reads and writes stays in the work folder.
mkdir -p "$work/home" "$work/config/ardour7" "$work/cache" "$work/data" "$work/run" "$work/plugs"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
export GTK_PATH=/etc/ardour7:/usr/lib/ardour7 LD_LIBRARY_PATH=/usr/lib/ardour7
export ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7
export ARDOUR_DLL_PATH=/usr/lib/ardour7 ARDOUR_SELF=ardour VST3_PATH="$work/plugs"
export LV2_PATH="$work/plugs:/usr/lib/lv2"
case "$bundle" in
  *.lv2) plugin_type=LV2 plugin_name=urn:velmora:mono ;;
  *) plugin_type=VST3 plugin_name=Velmora ;;
esac

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

cp -r "$bundle" "$work/plugs/"
# Ardour ignores a module written in the same second as its scan result: date the copy back.
find "$work/plugs" -exec touch -d "-10 seconds" {} +
if [ $plugin_type = VST3 ]; then
  /usr/lib/ardour7/ardour-vst3-scanner -f -v "$work/plugs/$(basename "$bundle")" >"$work/scan.log" 2>&1 || true
  ls "$work/cache/ardour7/vst/"*.v3i >/dev/null 2>&1 || fail "Ardour's scanner refused the bundle"
fi

ardour7-lua "$here/ardour-editor-session.lua" "$work/session" $plugin_type $plugin_name >"$work/session.log" 2>&1 || true
ids=$(sed -n 's/^VELMORA-SESSION route=\([0-9]*\) proc=\([0-9]*\)$/\1-\2/p' "$work/session.log")
[ -n "$ids" ] && [ -f "$work/session/editor.ardour" ] || { cat "$work/session.log" >&2; fail "no session"; }
# Ardour reopens at start every plug-in window its session stores as open; custom-ui asks for
# the plug-in's own editor. Without the engine hints it does not warn that the device changed.
python3 - "$work/session/editor.ardour" "P-$ids" <<'PY'
import re, sys
path, name = sys.argv[1:]
s = open(path, encoding="utf-8").read()
s = re.sub(r'\n\s*<EngineHints [^>]*/>', '', s)
ui = '<UI><Window name="%s" visible="1" x-off="100" y-off="100" custom-ui="1"/></UI>' % name
s = s.replace('<Extra>', '<Extra>' + ui, 1) if '<Extra>' in s else s.replace(
    '</Session>', '<Extra>' + ui + '</Extra></Session>', 1)
open(path, 'w', encoding="utf-8").write(s)
PY
# First start without questions: no new-user wizard, the Dummy backend started at once.
: >"$XDG_CONFIG_HOME/ardour7/.a7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
  <Extra><AudioMIDISetup><EngineStates>
    <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="" lru="$(date +%s)"><MIDIDevices/></State>
  </EngineStates></AudioMIDISetup></Extra>
</Ardour>
XML

"$ardour" -a -n "$work/session/editor.ardour" >"$work/ardour.log" 2>&1 &
pids+=($!)
wait_for 40 xdotool search --onlyvisible --name "^track: Velmora" || fail "Ardour opened no Velmora window"
host=$(xdotool search --onlyvisible --name "^track: Velmora" | head -n1)

# The editor is the window inside the host's window made by another client: the X server hands
# each client its window ids in a block of its own. (Ardour sizes it to its own window's width;
# the editor draws its 300 x 100 at the top left.)
editor_window() {
  xwininfo -tree -id "$host" | awk '/^ +0x[0-9a-f]+ / {print $1}' |
    while read -r id; do
      [ $((id >> 21)) != $((host >> 21)) ] && { echo "$id"; break; }
    done
}
wait_for 10 test -n "$(editor_window)" || { xwininfo -tree -id "$host" >&2; fail "no editor window of the plug-in inside Ardour's"; }
editor=$(editor_window)
origin=$(xwininfo -id "$editor" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
read -r ex ey <<<"$origin"
sleep 0.5

# As Ardour opened it: the first preset.
import -window "$editor" -crop 300x100+0+0 +repage "$work/opened.png"
"$render" --snapshot "$work/want-opened.png" >/dev/null
differ=$(compare -metric AE "$work/opened.png" "$work/want-opened.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "the editor as opened differs from the snapshot in $differ pixels"

# Blend up past its end, Feedforward down past its end, then 9.5 typed into the read-out.
drag() {
  xdotool mousemove $((ex + $1)) $((ey + 47)) mousedown 1
  xdotool mousemove $((ex + $1)) $((ey + 47 + $2))
  sleep 0.1
  xdotool mousemove $((ex + $1)) $((ey + 47 + $2 * 2)) mouseup 1
  sleep 0.6  # past the double-click time
}
drag 115 -120
drag 184 120
xdotool mousemove $((ex + 46)) $((ey + 80)) click 1
sleep 0.3
xdotool type --delay 30 "9.5"
xdotool key Return
sleep 0.5

import -window root "$out/ardour-screen.png"
import -window "$editor" -crop 300x100+0+0 +repage "$out/ardour-editor.png"
"$render" --snapshot "$work/want.png" Delay=9.5 Blend=100 Feedforward=-100 >/dev/null
differ=$(compare -metric AE "$out/ardour-editor.png" "$work/want.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "after the drags and the typed value the editor differs from the snapshot in $differ pixels"
echo "ardour-editor: Velmora's editor in Ardour: opened, dragged and typed into as the snapshot shows it"
