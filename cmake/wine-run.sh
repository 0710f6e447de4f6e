#!/usr/bin/env bash
# Runs a Windows x64 program under wine64: the mingw build's emulator for ctest
# (CMAKE_CROSSCOMPILING_EMULATOR). Usage: wine-run.sh <wine64> <program.exe> [args...]
#
# The wine prefix (WINEPREFIX, default ~/.cache/velmora/wineprefix, as
# scripts/test.sh exports it) is created on first use without any dialog: the
# .NET and HTML engines are switched off (no Mono/Gecko installers) and no
# display is needed for console programs; a crash ends the program instead of
# opening a dialog. Tests run in parallel, so set-up is serialised with a lock
# and marked complete only after wine has written the prefix.
# The program's exit code is returned unchanged.
set -euo pipefail

wine=${1:?usage: wine-run.sh <wine64> <program> [args...]}
shift
if [ ! -x "$wine" ]; then
  wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
fi
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || echo wineserver)

export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/velmora/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64

# Bump when the prefix set-up below changes; existing prefixes are then redone.
setup=1
ready=$WINEPREFIX/.velmora-ready
if [ "$(cat "$ready" 2>/dev/null)" != "$setup" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ "$(cat "$ready" 2>/dev/null)" != "$setup" ]; then
      [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1
      # A crashing program must end (backtrace on the console), not wait in a
      # crash dialog for a click that never comes.
      "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      "$wineserver" -w
      echo "$setup" >"$ready"
    fi
  ) 9>"$WINEPREFIX/.velmora-init.lock"
fi

# Tests start in parallel, and a program that starts while the previous program's wine
# server is shutting down can fail at once, before any of it runs (seen: exit within
# 20 ms, no output). A run that fails within half a second is started once more; a real
# failure fails again.
started=$(date +%s%N)
status=0
"$wine" "$@" || status=$?
if [ "$status" -ne 0 ] && [ $(( ($(date +%s%N) - started) / 1000000 )) -lt 500 ]; then
  exec "$wine" "$@"
fi
exit "$status"
