#!/usr/bin/env bash
# Installs a built VST 3 bundle for the current user: copies the whole bundle folder into the
# per-user VST 3 folder (~/.vst3, or FOLDER), replacing an older copy, and prints where.
#
#   install-vst3.sh BUNDLE.vst3 [FOLDER]
#
# The copy is made beside the target and swapped in whole, so a host scanning meanwhile sees the
# old bundle or the new one, never a half-copied one, and a failed copy leaves the old one.
set -euo pipefail

bundle=${1:?usage: install-vst3.sh BUNDLE.vst3 [FOLDER]}
folder=${2:-$HOME/.vst3}
bundle=${bundle%/}
name=$(basename "$bundle")
if [ ! -d "$bundle" ] || [[ $name != *.vst3 ]]; then
  echo "install-vst3: $bundle is no .vst3 bundle folder" >&2
  exit 1
fi

mkdir -p "$folder"
target=$folder/$name
staging=$(mktemp -d "$folder/.$name.new.XXXXXX")
old=""
cleanup() { rm -rf "$staging" ${old:+"$old"}; }
trap cleanup EXIT
cp -R "$bundle/." "$staging/"
chmod 755 "$staging"  # mktemp made it private; an installed bundle is readable like any plug-in
if [ -e "$target" ]; then
  old=$(mktemp -d "$folder/.$name.old.XXXXXX")
  mv "$target" "$old/"
fi
if ! mv "$staging" "$target"; then
  [ -z "$old" ] || mv "$old/$name" "$target"  # the old copy goes back
  exit 1
fi
echo "installed $name to $(cd "$folder" && pwd)/$name"
