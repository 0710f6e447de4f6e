#!/usr/bin/env bash
# Sets up the machine, builds Velmora and runs the main job: renders the four
# factory presets over a generated test signal and an impulse into out/, with
# one plot per preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
./build/native/tools/render/velmora-render "$@"
