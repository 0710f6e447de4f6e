#!/usr/bin/env bash
# Sets up the machine, builds Velmora, installs its Linux bundle for the current
# user (~/.vst3, where hosts look) and runs the main job: renders the four
# factory presets over a generated test signal and an impulse into out/, with
# one plot per preset (through the built bundle, as a host would).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc)"
bash scripts/install-vst3.sh build/native/Velmora.vst3
./build/native/tools/render/velmora-render "$@"
