#!/usr/bin/env bash
# Sets up the machine and runs every test: unit and module tests natively, under
# address+undefined and thread sanitizers, the Windows build under wine, the
# real-host checks and a bounded fuzz run. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
werror=-DVELMORA_WERROR=ON
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/velmora/wineprefix}"
mkdir -p "$WINEPREFIX"

stage() { echo; echo "=== $*"; }

for preset in native asan tsan; do
  stage "build and test: $preset"
  cmake --preset "$preset" $werror >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done

stage "build and test: mingw (Windows x64 under wine)"
cmake --preset mingw $werror >/dev/null
cmake --build --preset mingw -j "$jobs"
ctest --preset mingw

if [ -f scripts/fuzz.sh ]; then
  stage "fuzz (bounded)"
  bash scripts/fuzz.sh
fi

echo
echo "all test stages passed"
