#!/usr/bin/env bash
# Sets up the machine and runs every test: the include layers and the code style, unit and
# module tests natively, under address+undefined and thread sanitizers, the install step, the
# Windows build under wine (with a photograph of its editor), the real-host checks, a bounded
# fuzz run, and the main job on a new Debian root (root and the Debian archive needed). Exits
# non-zero on the first failure.
#
#   test.sh              every stage, in this order
#   test.sh STAGE...     only these: layers format native asan tsan install mingw fuzz fresh
#
# The builds go to build/test/<preset> (the test-* presets: warnings as errors), so a developer's
# own build/<preset> folders are neither read nor changed; the fuzz stage is scripts/fuzz.sh, which
# sets nothing of its own in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(layers format native asan tsan install mingw fuzz fresh)
if [ $# -eq 0 ]; then
  stages=("${all_stages[@]}")
else
  stages=("$@")
  for s in "${stages[@]}"; do
    [[ " ${all_stages[*]} " == *" $s "* ]] || { echo "usage: test.sh [${all_stages[*]}]" >&2; exit 2; }
  done
fi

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

jobs=${VELMORA_JOBS:-$(nproc)}
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/velmora/wineprefix}"

# The test command's own build of a preset (test-<preset>: build/test/<preset>, warnings as errors).
build_preset() {
  cmake --preset "test-$1" >/dev/null
  cmake --build --preset "test-$1" -j "$jobs"
}
test_preset() {
  build_preset "$1"
  ctest --preset "test-$1"
}

stage_layers() {
  python3 scripts/check-layers.py
}

stage_format() {
  local files
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
  clang-format --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files as .clang-format writes them"
}

stage_native() { test_preset native; }
stage_asan() { test_preset asan; }
stage_tsan() { test_preset tsan; }

stage_install() {
  # What scripts/main.sh does to ~/.vst3 and ~/.lv2, into a scratch folder over an older copy that
  # holds a file the new bundle has not: the whole bundle is replaced, and nothing else is left in
  # the folder (a host scans it recursively) or beside it.
  build_preset native >/dev/null
  local bundle
  for bundle in Velmora.vst3/Contents/x86_64-linux/Velmora.so Velmora.lv2/Velmora.so; do
    local name=${bundle%%/*}
    local folder=.${name##*.}
    local built=build/test/native/$name
    local install_root
    install_root=$(mktemp -d)
    local install_dir=$install_root/$folder
    mkdir -p "$install_dir/$name/Contents" && touch "$install_dir/$name/Contents/stale"
    bash scripts/install-vst3.sh "$built" "$install_dir"
    if [ -e "$install_dir/$name/Contents/stale" ] ||
       ! cmp -s "build/test/native/$bundle" "$install_dir/$bundle"; then
      echo "test: the install step did not replace the bundle in $install_dir" >&2
      exit 1
    fi
    if [ "$(ls -A "$install_dir")" != "$name" ] || [ "$(ls -A "$install_root")" != "$folder" ]; then
      echo "test: the install step left more than the bundle:" >&2
      ls -AR "$install_root" >&2
      exit 1
    fi
    rm -rf "$install_root"
  done
}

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
stage_mingw() {
  mkdir -p "$WINEPREFIX"
  trap 'status=$?; stop_xvfb; on_exit $status' EXIT
  if [ -z "${DISPLAY:-}" ]; then
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
    [ -s "$display_file" ] || { echo "test: Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(cat "$display_file")"
    export DISPLAY
    rm -f "$display_file"
  fi
  test_preset mingw
  stop_xvfb
  # The editor photographed as a user sees it (a few seconds): fails on a black picture or one
  # that is not the editor's own.
  bash scripts/editor-screenshot.sh --build build/test/mingw build/test/mingw/editor-screenshot
}

stage_fuzz() {
  bash scripts/fuzz.sh
}

# The main job as a newcomer runs it, in a new minimal Debian root (scripts/fresh.sh), then the
# Debian package installed there; after the package stage, the package it wrote must be there.
stage_fresh() {
  local require_deb=0
  [[ " ${stages[*]} " == *" package "* ]] && require_deb=1
  VELMORA_JOBS=$jobs VELMORA_FRESH_REQUIRE_DEB=$require_deb bash scripts/fresh.sh HEAD
}

declare -A titles=(
  [layers]="include layers" [format]="code style (clang-format)"
  [native]="build and test: native" [asan]="build and test: asan" [tsan]="build and test: tsan"
  [install]="install step" [mingw]="build and test: mingw (Windows x64 under wine)"
  [fuzz]="fuzz (bounded)"
  [fresh]="the main job and the package on a fresh Debian 12 root"
)
declare -A profiles_of=(
  [layers]="test" [format]="test" [native]="test host" [asan]="test" [tsan]="test" [install]=""
  [mingw]="test windows" [fuzz]="fuzz"
  [fresh]="fresh"
)

stage "set-up"
profiles=(build)
for s in "${stages[@]}"; do
  # shellcheck disable=SC2206
  profiles+=(${profiles_of[$s]})
done
bash scripts/setup.sh "${profiles[@]}"

for s in "${stages[@]}"; do
  stage "${titles[$s]}"
  "stage_$s"
done

end_stage
echo
printf '%s\n' "${durations[@]}"
echo "all test stages passed"
