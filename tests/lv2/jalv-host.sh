#!/usr/bin/env bash
# The LV2 bundle in jalv, a second host, on a private JACK server with the dummy driver (no sound
# card): the mono plug-in loads and runs as a JACK client, jalv's preset list holds the four
# factory presets, and one picked from it sets the controls; the stereo one runs with two ports
# each way and its four presets.
#   jalv-host.sh BUNDLE.lv2
# Exit 0: passed; 1: failed (the reason on stderr).
set -euo pipefail
bundle=$(realpath "$1")
work=$(mktemp -d)
jackd_pid=""
cleanup() {
  local status=$?
  if [ -n "$jackd_pid" ]; then
    kill "$jackd_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$jackd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$jackd_pid" 2>/dev/null || true
  fi
  [ $status -eq 0 ] || { echo "--- jalv said:" >&2; cat "$work/jalv.log" >&2 2>/dev/null || true; }
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
fail() { echo "jalv-host: $*" >&2; exit 1; }

mkdir -p "$work/lv2"
cp -r "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2" JACK_DEFAULT_SERVER="velmora-lv2-$$" JACK_NO_START_SERVER=1
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
jack_wait -w -t 10 >/dev/null || fail "the JACK server did not start"

# jalv reads its commands from stdin; while it waits for the next one, its ports are listed.
{
  echo presets
  sleep 1.5
  jack_lsp >"$work/ports"
  echo "preset urn:velmora:mono:preset:all_pass"
  sleep 0.5
  echo controls
  sleep 0.5
} | timeout 20 jalv -x -n velmora urn:velmora:mono >"$work/jalv.log" 2>&1 || true

grep -qx "velmora:in" "$work/ports" && grep -qx "velmora:out" "$work/ports" ||
  fail "jalv's client has no ports in/out on the JACK server: $(tr '\n' ' ' <"$work/ports")"
listed=$(sed -n 's/^\(> \)\?urn:velmora:mono:preset:[a-z_]* (\(.*\))$/\2/p' "$work/jalv.log" | sort | tr '\n' '|')
[ "$listed" = "All pass|Delay|FIR comb filter|IIR comb filter|" ] || fail "jalv's presets: $listed"
# The last control listing: All pass (1 ms, 10 %, 100 %, -10 %), still enabled.
tail_controls=$(grep -E '^(> )?(delay|blend|feedforward|feedback|enabled) = ' "$work/jalv.log" | tail -n 5 | sed 's/^> //' | tr '\n' ' ')
[ "$tail_controls" = "delay = 1.000000 blend = 10.000000 feedforward = 100.000000 feedback = -10.000000 enabled = 1.000000 " ] ||
  fail "after the preset, jalv's controls are: $tail_controls"
# The stereo plug-in: a client with two ports each way.
{
  sleep 1.5
  jack_lsp >"$work/stereo-ports"
  echo presets
  sleep 0.5
} | timeout 20 jalv -x -n velmora-stereo urn:velmora:stereo >"$work/jalv.log" 2>&1 || true
[ "$(grep -c '^velmora-stereo:' "$work/stereo-ports")" = 4 ] &&
  grep -qx "velmora-stereo:in_l" "$work/stereo-ports" && grep -qx "velmora-stereo:out_r" "$work/stereo-ports" ||
  fail "jalv's stereo client has other ports: $(tr '\n' ' ' <"$work/stereo-ports")"
[ "$(grep -c 'urn:velmora:stereo:preset:' "$work/jalv.log")" = 4 ] || fail "jalv lists other stereo presets"
echo "jalv-host: the plug-ins ran in jalv as JACK clients \"velmora\" and \"velmora-stereo\"; the mono one took \"All pass\" from jalv's four presets"
