#!/usr/bin/env bash
# Installs the Velmora bundle of this archive for the current user: ~/.vst3/Velmora.vst3, where
# Linux hosts look (or FOLDER), replacing an older copy whole. Remove it with
#   rm -r ~/.vst3/Velmora.vst3
#
#   install.sh [FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/install-vst3.sh" "$here/Velmora.vst3" "${1:-$HOME/.vst3}"
