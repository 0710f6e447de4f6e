#!/usr/bin/env bash
# Sets up the machine and runs every test: unit and module tests natively, under
# address+undefined and thread sanitizers, the Windows build under wine, the
# real-host checks and a bounded fuzz run. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's wall time, listed at the end.
durations=()
current=""
end_stage() { [ -z "$current" ] || durations+=("$(printf '%5ds  %s%s' $((SECONDS - started)) "$current" "${1:-}")"); current=""; }
stage() { end_stage; echo; echo "=== $*"; current="$*"; started=$SECONDS; }
# A failing run lists the times too, the failed stage last.
on_exit() {
  local status=${1:-$?}
  if [ $status -ne 0 ] && [ -n "$current" ]; then
    end_stage " (FAILED)"
    echo
    printf '%s\n' "${durations[@]}"
  fi
}
trap on_exit EXIT

stage "set-up"
bash scripts/setup.sh

jobs=${VELMORA_JOBS:-$(nproc)}
werror=-DVELMORA_WERROR=ON
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/velmora/wineprefix}"
mkdir -p "$WINEPREFIX"

for preset in native asan tsan; do
  stage "build and test: $preset"
  cmake --preset "$preset" $werror >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done

stage "install step"
# What scripts/main.sh does to ~/.vst3, into a scratch folder over an older copy that holds a
# file the new bundle has not: the whole bundle is replaced, and nothing else is left in the
# folder (a host scans it recursively) or beside it.
install_root=$(mktemp -d)
install_dir=$install_root/.vst3
mkdir -p "$install_dir/Velmora.vst3/Contents" && touch "$install_dir/Velmora.vst3/Contents/stale"
bash scripts/install-vst3.sh build/native/Velmora.vst3 "$install_dir"
installed=$install_dir/Velmora.vst3/Contents/x86_64-linux/Velmora.so
if [ -e "$install_dir/Velmora.vst3/Contents/stale" ] ||
   ! cmp -s build/native/Velmora.vst3/Contents/x86_64-linux/Velmora.so "$installed"; then
  echo "test: the install step did not replace the bundle in $install_dir" >&2
  exit 1
fi
if [ "$(ls -A "$install_dir")" != Velmora.vst3 ] || [ "$(ls -A "$install_root")" != .vst3 ]; then
  echo "test: the install step left more than the bundle:" >&2
  ls -AR "$install_root" >&2
  exit 1
fi
rm -rf "$install_root"

stage "build and test: mingw (Windows x64 under wine)"
# Windows that tests open need a display; one virtual screen serves the stage.
# It is closed once wine's own processes have ended, so they exit quietly.
xvfb_pid=""
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  timeout 10 "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  unset DISPLAY
}
trap 'status=$?; stop_xvfb; on_exit $status' EXIT
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  [ -s "$display_file" ] || { echo "test: Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
  rm -f "$display_file"
fi
cmake --preset mingw $werror >/dev/null
cmake --build --preset mingw -j "$jobs"
ctest --preset mingw
stop_xvfb

if [ -f scripts/fuzz.sh ]; then
  stage "fuzz (bounded)"
  bash scripts/fuzz.sh
fi

end_stage
echo
printf '%s\n' "${durations[@]}"
echo "all test stages passed"
