#!/usr/bin/env bash
# Installs the Debian packages of the profiles named (and, for windows, builds the few
# mingw-w64 libraries Debian does not ship as binaries). Idempotent: a second run installs
# and builds nothing.
#
#   setup.sh PROFILE...    e.g. `setup.sh build` (what scripts/main.sh needs), `setup.sh all`
#
#   build    compiler, CMake, the libraries of the module and the render program (every other
#            profile builds on it, so it is always installed)
#   test     GoogleTest, Google Benchmark and the checks the test command runs
#   windows  the mingw-w64 cross build and wine to run its tests (with a virtual display)
#   host     Ardour 7, the real host the host tests load the module into
#   fuzz     clang and its libFuzzer runtime
#   package  the Debian package tools, lintian, NSIS and zip of scripts/package.sh
#   fresh    debootstrap, for the test stage that runs the main job in a new Debian root
#   all      every profile (what scripts/test.sh asks for)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

# One array per profile; add a package to the profile whose job needs it.
build=(
  build-essential cmake ninja-build pkg-config
  libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core
  libsndfile1-dev gnuplot-nox
  libxcb1-dev  # the Linux editor window
  lv2-dev  # the LV2 binding's headers and the standard's vocabulary files
)
test=(
  googletest libgtest-dev libbenchmark-dev clang-format python3
  libxcb-xtest0-dev xvfb  # the Linux editor tests: a private X screen, input through XTest
  openbox  # and the same tests under a window manager, as users run X11
  locales  # the decimal-comma locale below
  liblilv-dev lilv-utils sordi  # the LV2 tests' host library, lv2_validate and its sord_validate
  jalv jackd2  # jalv, a second LV2 host, on JACK's dummy driver
)
windows=(
  g++-mingw-w64-x86-64 libz-mingw-w64-dev binutils-mingw-w64-x86-64
  wine64 xvfb xauth
  imagemagick  # scripts/editor-screenshot.sh photographs the editor window under wine
  dpkg-dev  # apt-get source, for the libpng that scripts/build-mingw-deps.sh builds
  googletest  # its sources, built for the Windows tests
)
host=(
  ardour ardour-lv2-plugins
  lilv-utils jalv jackd2  # the LV2 bundle in hosts beside Ardour
  xvfb xdotool x11-utils imagemagick  # the editor in Ardour's window, used and pictured
)
fuzz=(
  clang libclang-rt-14-dev
)
# scripts/package.sh (with windows, for the Windows build) and the package test stage.
package=(
  dpkg-dev lintian nsis zip unzip man-db python3
)
# The main job on a fresh machine (scripts/fresh.sh).
fresh=(
  debootstrap python3
)
profiles=(build test windows host fuzz package fresh)

usage() { echo "usage: setup.sh PROFILE... (${profiles[*]}, or all)" >&2; exit 2; }
[ $# -gt 0 ] || usage
wanted=(build)
for profile in "$@"; do
  if [ "$profile" = all ]; then
    wanted=("${profiles[@]}")
  elif [[ " ${profiles[*]} " == *" $profile "* ]]; then
    [[ " ${wanted[*]} " == *" $profile "* ]] && continue
    wanted+=("$profile")
  else
    echo "setup: unknown profile \"$profile\"" >&2
    usage
  fi
done

packages=()
for profile in "${wanted[@]}"; do
  declare -n list=$profile
  packages+=("${list[@]}")
  unset -n list
done

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  # Through env: sudo does not pass the caller's environment on, and a package that asks a
  # question would wait for an answer nobody gives.
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the tests of text that must not follow the process locale.
if [[ " ${wanted[*]} " == *" test "* ]] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "setup: generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# Windows-side libraries (libpng, GoogleTest), built from Debian's own sources into a cache
# outside the tree.
if [[ " ${wanted[*]} " == *" windows "* ]]; then
  bash "$here/scripts/build-mingw-deps.sh"
fi
