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

# Tests start in parallel, and a program that starts while the previous program's wine server
# is shutting down can fail before any of it runs: it fails having written nothing, or only
# wine's own complaint about its server ("wine client error:...", "wine: ..."). Only that run is
# started once more. A program that printed anything of its own, or failed on its own, is not.
# Its output is passed on once it has ended (ctest reads it whole anyway).
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
"$wine" "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && ! grep -qv '^wine' "$err"; then
  echo "wine-run: $1 failed before it ran (exit $status, no output of its own): starting it once more" >&2
  rm -f "$out" "$err"
  trap - EXIT
  exec "$wine" "$@"
fi
exit "$status"
