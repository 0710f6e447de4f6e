#!/usr/bin/env bash
# Builds the Windows x64 (mingw-w64) libraries Debian ships only as sources:
# GoogleTest (with GoogleMock) from /usr/src/googletest and libpng from the
# libpng1.6 source package, static, against libz-mingw-w64-dev's zlib. They are
# installed into a cache outside the tree so that find_package(GTest) and
# find_package(PNG) work in the mingw preset (cmake/mingw-w64.cmake puts the
# cache on CMAKE_FIND_ROOT_PATH).
#
#   VELMORA_MINGW_DEPS  cache folder (default ~/.cache/velmora/mingw)
#   VELMORA_JOBS        parallel build jobs (default: min(nproc, 8))
#
# Idempotent and quiet: a stamp records the recipe; when it matches, nothing is
# done. A changed recipe (bump `recipe`), GoogleTest, libpng or compiler
# rebuilds from scratch. The cache is only replaced by a complete build, and
# concurrent runs wait for each other.
set -euo pipefail

recipe=1
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${VELMORA_MINGW_DEPS:-$HOME/.cache/velmora/mingw}
cache=${cache%/}
jobs=${VELMORA_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
triple=x86_64-w64-mingw32
toolchain=$here/cmake/mingw-w64.cmake
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

ver() { dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || echo none; }
gtest_version=$(ver googletest)
png_version=$(ver libpng-dev)
cxx_version=$(dpkg-query -W -f='${Version}' "g++-mingw-w64-x86-64-posix" 2>/dev/null || echo none)
want="recipe=$recipe googletest=$gtest_version libpng=$png_version mingw-g++=$cxx_version zlib=$(ver libz-mingw-w64-dev)"

stamp=$cache/velmora-deps.stamp
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then exit 0; fi

mkdir -p "$(dirname "$cache")"
exec 9>"$cache.lock"
flock 9
# Another run may have finished the build while this one waited.
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then exit 0; fi

work=$(mktemp -d "$cache.build.XXXXXX")
log=$work/build.log
stage=$work/install
cleanup() { rm -rf "$work"; }
fail() {
  echo "build-mingw-deps: $* failed; last lines of $log:" >&2
  tail -n 40 "$log" >&2 || true
  # Keep the log for inspection, drop the rest.
  mv "$log" "$cache.failed.log" 2>/dev/null && echo "build-mingw-deps: full log in $cache.failed.log" >&2
  exit 1
}
trap cleanup EXIT
: >"$log"
run() { "$@" >>"$log" 2>&1; }

[ "$gtest_version" != none ] && [ -d /usr/src/googletest ] || { echo "googletest sources missing" >>"$log"; fail "finding /usr/src/googletest"; }
command -v "$triple-g++-posix" >/dev/null || { echo "$triple-g++-posix not found" >>"$log"; fail "finding the mingw-w64 compiler"; }

configure() { # configure <source> <build> [cmake args...]
  local src=$1 bin=$2; shift 2
  run cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVELMORA_MINGW_DEPS="$stage" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
}

# GoogleTest: Win32 threading inside (gtest_disable_pthreads), which is what its
# headers assume on Windows, so library and tests agree on the Mutex layout.
configure /usr/src/googletest "$work/googletest" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
  || fail "configuring GoogleTest"
run cmake --build "$work/googletest" -j "$jobs" || fail "building GoogleTest"
run cmake --install "$work/googletest" || fail "installing GoogleTest"

# libpng from Debian's source package; apt needs a deb-src entry for it.
have_deb_src() { apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; }
# Mirrors the bookworm "deb" entries as "deb-src", options (Signed-By) included:
# apt refuses two entries for one source that differ in them.
deb_src_of_sources() { # deb822 stanzas
  awk 'function flush() { if (deb && bw && !off && n) { for (i = 1; i <= n; i++) print l[i]; print "" }
                          n = deb = bw = off = 0 }
       /^[ \t]*$/ { flush(); next }
       /^#/ { next }
       { line = $0; k = tolower($1)
         if (k == "types:") { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1; line = "Types: deb-src" }
         if (k == "suites:") for (i = 2; i <= NF; i++) if ($i ~ /^bookworm/) bw = 1
         if (k == "enabled:" && tolower($2) == "no") off = 1
         l[++n] = line }
       END { flush() }' "$@"
}
deb_src_of_lists() { awk '$1 == "deb" && / bookworm/ { $1 = "deb-src"; print }' "$@"; }
add_deb_src() {
  local d=/etc/apt/sources.list.d lists=() sources=() text
  for f in /etc/apt/sources.list "$d"/*.list; do [ -f "$f" ] && lists+=("$f"); done
  for f in "$d"/*.sources; do [ -f "$f" ] && sources+=("$f"); done
  text=""
  [ ${#sources[@]} -gt 0 ] && text=$(deb_src_of_sources "${sources[@]}")
  if [ -n "$text" ]; then printf '%s\n' "$text" | $SUDO tee "$d/velmora-deb-src.sources" >/dev/null; fi
  text=""
  [ ${#lists[@]} -gt 0 ] && text=$(deb_src_of_lists "${lists[@]}")
  if [ ! -f "$d/velmora-deb-src.sources" ] && [ -z "$text" ]; then
    text=$'deb-src http://deb.debian.org/debian bookworm main\ndeb-src http://deb.debian.org/debian-security bookworm-security main'
  fi
  if [ -n "$text" ]; then printf '%s\n' "$text" | $SUDO tee "$d/velmora-deb-src.list" >/dev/null; fi
  cat "$d"/velmora-deb-src.* >>"$log" 2>/dev/null
  # Never leave apt unable to read its sources.
  if ! apt-get indextargets >>"$log" 2>&1; then $SUDO rm -f "$d"/velmora-deb-src.*; return 1; fi
}
if ! have_deb_src; then add_deb_src || fail "adding a deb-src entry to apt"; fi

mkdir -p "$work/src"
fetch_png() {
  # The same libpng as the native libpng-dev when the archive still serves it,
  # else the newest source the archive serves (a mirror may lack some pools).
  local v
  for v in "$png_version" $(apt-cache showsrc libpng1.6 2>/dev/null | awk '$1 == "Version:" {print $2}' | sort -rV); do
    [ "$v" != none ] || continue
    if (cd "$work/src" && apt-get source -qq "libpng1.6=$v") >>"$log" 2>&1; then png_built=$v; return 0; fi
  done
  return 1
}
if ! fetch_png; then
  run $SUDO apt-get update -qq || fail "apt-get update"
  fetch_png || fail "apt-get source libpng1.6"
fi
png_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)
[ -n "$png_src" ] || { echo "no libpng1.6-* folder after apt-get source" >>"$log"; fail "unpacking libpng"; }

zlib_lib=/usr/$triple/lib/libz.a
[ -f "$zlib_lib" ] || { echo "$zlib_lib missing (libz-mingw-w64-dev)" >>"$log"; fail "finding the mingw zlib"; }
configure "$png_src" "$work/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON \
  -DZLIB_LIBRARY="$zlib_lib" -DZLIB_INCLUDE_DIR="/usr/$triple/include" \
  || fail "configuring libpng"
run cmake --build "$work/libpng" -j "$jobs" || fail "building libpng"
run cmake --install "$work/libpng" || fail "installing libpng"

[ -f "$stage/lib/libgtest.a" ] && [ -f "$stage/lib/libgtest_main.a" ] && [ -f "$stage/include/png.h" ] &&
  ls "$stage"/lib/libpng*.a >/dev/null 2>&1 || { ls -R "$stage" >>"$log"; fail "checking the installed files"; }

echo "googletest $gtest_version, libpng $png_built, mingw-w64 g++ $cxx_version" >"$stage/versions.txt"
echo "$want" >"$stage/velmora-deps.stamp"
# Swap, so builds using the cache see it missing for as short a time as possible.
if [ -e "$cache" ]; then mv "$cache" "$work/old"; fi
mv "$stage" "$cache"
rm -f "$cache.failed.log"
