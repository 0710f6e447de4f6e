#!/usr/bin/env bash
# Sets up the machine (the build profile of scripts/setup.sh: no wine, mingw, clang or Ardour),
# builds Velmora, installs its Linux bundles for the current user (Velmora.vst3 in ~/.vst3 and
# Velmora.lv2 in ~/.lv2, where hosts look) and runs the main job: renders the four factory presets
# over a generated test signal and an impulse into out/, with one plot per preset (through the
# built VST 3 bundle, as a host would).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
# The main job needs the module and the render program only: no tests, no benchmarks (the next
# `cmake --preset native` turns them on again).
cmake --preset native -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
cmake --build --preset native -j "$(nproc)"
bash scripts/install-vst3.sh build/native/Velmora.vst3
bash scripts/install-vst3.sh build/native/Velmora.lv2
./build/native/tools/render/velmora-render "$@"
