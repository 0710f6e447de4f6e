#!/usr/bin/env bash
# Paints the pictures of the README's user's guide again, with the main job's own program (the
# `main` preset, build/main): the four presets' plots as the main job draws them into out/
# (docs/presets/<preset>.png) and the editor at the defaults (docs/editor-defaults.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
cmake --preset main >/dev/null
cmake --build --preset main -j "${VELMORA_JOBS:-$(nproc)}" >/dev/null
render=build/main/tools/render/velmora-render
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$render" --out "$scratch" >/dev/null
mkdir -p docs/presets
rm -f docs/presets/*.png
cp "$scratch"/*.png docs/presets/
"$render" --snapshot docs/editor-defaults.png >/dev/null
ls docs/presets/*.png docs/editor-defaults.png
