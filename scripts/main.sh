#!/usr/bin/env bash
# The main job. Sets up the machine (the build profile of scripts/setup.sh only: no test tools,
# wine, mingw, clang or Ardour), builds the module and the render program (the `main` preset, in
# build/main, so a developer's build/<preset> folders are left as they are), installs the Linux
# bundles for the current user (Velmora.vst3 in ~/.vst3 and Velmora.lv2 in ~/.lv2, where hosts
# look) and renders the four factory presets over a generated test signal and an impulse into
# out/, with one plot per preset (through the built VST 3 bundle, as a host would). Arguments go
# to velmora-render. VELMORA_JOBS caps the build's parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
# The configure's own report is shown only when it fails (it names what is missing on stdout).
configure_log=$(mktemp)
if ! cmake --preset main >"$configure_log" 2>&1; then
  cat "$configure_log" >&2
  rm -f "$configure_log"
  exit 1
fi
rm -f "$configure_log"
cmake --build --preset main -j "${VELMORA_JOBS:-$(nproc)}"
bash scripts/install-vst3.sh build/main/Velmora.vst3
bash scripts/install-vst3.sh build/main/Velmora.lv2
./build/main/tools/render/velmora-render "$@"
