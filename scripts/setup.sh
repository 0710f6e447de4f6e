#!/usr/bin/env bash
# Installs every Debian package the project needs and builds the few Windows
# (mingw-w64) libraries Debian does not ship as binaries. Idempotent: a second
# run installs and builds nothing.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

packages=(
  build-essential cmake ninja-build pkg-config git python3
  googletest libgtest-dev libbenchmark-dev
  libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core
  libsndfile1-dev gnuplot-nox
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64 libz-mingw-w64-dev binutils-mingw-w64-x86-64
  wine64 xvfb xauth
  ardour ardour-lv2-plugins
  dpkg-dev
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the tests of text that must not follow the process locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "setup: generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# Windows-side libraries, built from Debian's own sources into a cache outside the tree.
bash "$here/scripts/build-mingw-deps.sh"
