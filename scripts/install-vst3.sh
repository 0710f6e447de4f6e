#!/usr/bin/env bash
# Installs a built VST 3 or LV2 bundle for the current user: copies the whole bundle folder into
# the per-user folder of its format (~/.vst3 or ~/.lv2, or FOLDER), replacing an older copy, and
# prints where.
#
#   install-vst3.sh BUNDLE.vst3|BUNDLE.lv2 [FOLDER]
#
# The copy is made beside the folder and swapped in whole, so a host scanning meanwhile sees the
# old bundle or the new one, never a half-copied one, and a failed copy leaves the old one. The
# copy and the old bundle wait outside the folder (hosts scan it recursively, so a parked
# bundle inside it would be found as a second one), and the old one is removed before
# returning. Where the folder's parent is not writable or lies on another file system, they wait
# inside the folder under names that are no bundle names.
set -euo pipefail

bundle=${1:?usage: install-vst3.sh BUNDLE.vst3|BUNDLE.lv2 [FOLDER]}
bundle=${bundle%/}
name=$(basename "$bundle")
suffix=${name##*.}
if [ ! -d "$bundle" ] || [[ $name != *.vst3 && $name != *.lv2 ]]; then
  echo "install-vst3: $bundle is no .vst3 or .lv2 bundle folder" >&2
  exit 1
fi
folder=${2:-$HOME/.$suffix}
folder=${folder%/}

mkdir -p "$folder"
target=$folder/$name
parent=$(dirname "$folder")
# Renames are only atomic within one file system.
if [ -w "$parent" ] && [ "$(stat -c %d "$parent")" = "$(stat -c %d "$folder")" ]; then
  work=$(mktemp -d "$parent/.${name%.*}-install.XXXXXX")
else
  work=$(mktemp -d "$folder/.${name%.*}-install.XXXXXX")
fi
trap 'rm -rf "$work"' EXIT
mkdir "$work/new"
cp -R "$bundle/." "$work/new/"
chmod 755 "$work/new"
if [ -e "$target" ]; then
  mv "$target" "$work/old"
fi
if ! mv "$work/new" "$target"; then
  [ ! -e "$work/old" ] || mv "$work/old" "$target"  # the old copy goes back
  exit 1
fi
rm -rf "$work"
echo "installed $name to $(cd "$folder" && pwd)/$name"
