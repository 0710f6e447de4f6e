#!/usr/bin/env bash
# Sets up the machine and runs every test: the include layers and the code style, unit and
# module tests natively, under address+undefined and thread sanitizers, the install step, the
# Windows build under wine (with a photograph of its editor), the real-host checks, a bounded
# fuzz run, the release packages, and the main job on a new Debian root (root and the Debian
# archive needed). Exits non-zero on the first failure.
#
#   test.sh              every stage, in this order
#   test.sh STAGE...     only these: layers format native asan tsan install mingw fuzz package fresh
#
# The builds go to build/test/<preset> (the test-* presets: warnings as errors), so a developer's
# own build/<preset> folders are neither read nor changed; the fuzz stage is scripts/fuzz.sh, which
# sets nothing of its own in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(layers format native asan tsan install mingw fuzz package fresh)
if [ $# -eq 0 ]; then
  stages=("${all_stages[@]}")
else
  stages=("$@")
  for s in "${stages[@]}"; do
    [[ " ${all_stages[*]} " == *" $s "* ]] || { echo "usage: test.sh [${all_stages[*]}]" >&2; exit 2; }
  done
fi

# Each stage's wall time, listed at the end.
durations=()
current=""
end_stage() { [ -z "$current" ] || durations+=("$(printf '%5ds  %s%s' $((SECONDS - started)) "$current" "${1:-}")"); current=""; }
stage() { end_stage; echo; echo "=== $*"; current="$*"; started=$SECONDS; }
# A failing run lists the times too, the failed stage last.
on_exit() {
  local status=${1:-$?}
  if [ $status -ne 0 ] && [ -n "$current" ]; then
    end_stage " (FAILED)"
    echo
    printf '%s\n' "${durations[@]}"
  fi
}
trap on_exit EXIT

jobs=${VELMORA_JOBS:-$(nproc)}
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.cache/velmora/wineprefix}"

# The test command's own build of a preset (test-<preset>: build/test/<preset>, warnings as errors).
build_preset() {
  cmake --preset "test-$1" >/dev/null
  cmake --build --preset "test-$1" -j "$jobs"
}
test_preset() {
  build_preset "$1"
  ctest --preset "test-$1"
}

stage_layers() {
  python3 scripts/check-layers.py
}

stage_format() {
  local files
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
  clang-format --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files as .clang-format writes them"
}

stage_native() { test_preset native; }
stage_asan() { test_preset asan; }
stage_tsan() { test_preset tsan; }

stage_install() {
  # What scripts/main.sh does to ~/.vst3 and ~/.lv2, into a scratch folder over an older copy that
  # holds a file the new bundle has not: the whole bundle is replaced, and nothing else is left in
  # the folder (a host scans it recursively) or beside it.
  build_preset native >/dev/null
  local bundle
  for bundle in Velmora.vst3/Contents/x86_64-linux/Velmora.so Velmora.lv2/Velmora.so; do
    local name=${bundle%%/*}
    local folder=.${name##*.}
    local built=build/test/native/$name
    local install_root
    install_root=$(mktemp -d)
    local install_dir=$install_root/$folder
    mkdir -p "$install_dir/$name/Contents" && touch "$install_dir/$name/Contents/stale"
    bash scripts/install-vst3.sh "$built" "$install_dir"
    if [ -e "$install_dir/$name/Contents/stale" ] ||
       ! cmp -s "build/test/native/$bundle" "$install_dir/$bundle"; then
      echo "test: the install step did not replace the bundle in $install_dir" >&2
      exit 1
    fi
    if [ "$(ls -A "$install_dir")" != "$name" ] || [ "$(ls -A "$install_root")" != "$folder" ]; then
      echo "test: the install step left more than the bundle:" >&2
      ls -AR "$install_root" >&2
      exit 1
    fi
    rm -rf "$install_root"
  done
}

# Windows that tests open need a display; one virtual screen serves the stage.
# It is closed once wine's own processes have ended, so they exit quietly.
xvfb_pid=""
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  timeout 10 "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  unset DISPLAY
}
# The caller's EXIT trap must call stop_xvfb.
start_xvfb() {
  [ -z "${DISPLAY:-}" ] || return 0
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  [ -s "$display_file" ] || { echo "test: Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
  rm -f "$display_file"
}
stage_mingw() {
  mkdir -p "$WINEPREFIX"
  trap 'status=$?; stop_xvfb; on_exit $status' EXIT
  start_xvfb
  test_preset mingw
  stop_xvfb
  # The editor photographed as a user sees it (a few seconds): fails on a black picture or one
  # that is not the editor's own.
  bash scripts/editor-screenshot.sh --build build/test/mingw build/test/mingw/editor-screenshot
}

stage_fuzz() {
  bash scripts/fuzz.sh
}

# --- The release packages (scripts/package.sh) ----------------------------------------------
# Builds them as a user does (into dist/), checks the .deb with lintian, by its contents and by
# running its velmora-render from an unpacked tree, the Linux archive by installing it, packages
# everything a second time from new builds in another folder (the .deb, .tar.gz and .zip must be
# the same bytes), and runs the Windows installer under wine in a new wine prefix: a silent
# install, our test host loads the installed plug-in and renders, a silent uninstall leaves
# nothing behind.
package_fail() { echo "test: package: $*" >&2; exit 1; }
# The non-zero samples of a 32-bit float mono WAV, as "index:value ...".
wav_taps() {
  python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.index(b"data")
size = struct.unpack("<I", data[at + 4:at + 8])[0]
samples = struct.unpack("<%df" % (size // 4), data[at + 8:at + 8 + size])
print(" ".join("%d:%g" % (i, v) for i, v in enumerate(samples) if v))
EOF
}
package_wine_prefix=""
stop_package_wine() {
  [ -n "$package_wine_prefix" ] || return 0
  WINEPREFIX=$package_wine_prefix timeout 10 "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k 2>/dev/null || true
  package_wine_prefix=""
}
stage_package() {
  local scratch
  scratch=$(mktemp -d)
  trap 'status=$?; stop_package_wine; rm -rf "$scratch"; stop_xvfb; on_exit $status' EXIT
  VELMORA_JOBS=$jobs bash scripts/package.sh
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/native/CMakeCache.txt)
  local deb=dist/velmora_${version}_amd64.deb tgz=dist/Velmora-$version-linux-x86_64.tar.gz
  local zip=dist/Velmora-$version-win64.zip exe=dist/Velmora-$version-win64-setup.exe
  (cd dist && sha256sum --quiet -c SHA256SUMS) || package_fail "SHA256SUMS does not match dist/"
  local f
  for f in "$deb" "$tgz" "$zip" "$exe"; do  # the names the README gives users
    grep -qF "$(basename "$f")" README.md || package_fail "README.md does not name $(basename "$f")"
  done

  # lintian: no error, and a warning only where the README names its tag.
  local report tag
  report=$(lintian --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  echo "lintian: ${report:-no tags}"
  ! grep -q '^E:' <<<"$report" || package_fail "lintian reports errors"
  for tag in $(sed -n 's/^W: [^ ]*: \([^ ]*\).*/\1/p' <<<"$report" | sort -u); do
    grep -qF "\`$tag\`" README.md || package_fail "lintian warns $tag, which README.md does not explain"
  done

  # The .deb's files, owners and modes, exactly.
  dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | diff - <(cat <<'EOF'
drwxr-xr-x root/root ./
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/velmora-render
drwxr-xr-x root/root ./usr/lib/
drwxr-xr-x root/root ./usr/lib/lv2/
drwxr-xr-x root/root ./usr/lib/lv2/Velmora.lv2/
-rw-r--r-- root/root ./usr/lib/lv2/Velmora.lv2/Velmora.so
-rw-r--r-- root/root ./usr/lib/lv2/Velmora.lv2/Velmora.ttl
-rw-r--r-- root/root ./usr/lib/lv2/Velmora.lv2/manifest.ttl
-rw-r--r-- root/root ./usr/lib/lv2/Velmora.lv2/presets.ttl
drwxr-xr-x root/root ./usr/lib/vst3/
drwxr-xr-x root/root ./usr/lib/vst3/Velmora.vst3/
drwxr-xr-x root/root ./usr/lib/vst3/Velmora.vst3/Contents/
drwxr-xr-x root/root ./usr/lib/vst3/Velmora.vst3/Contents/x86_64-linux/
-rw-r--r-- root/root ./usr/lib/vst3/Velmora.vst3/Contents/x86_64-linux/Velmora.so
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/velmora/
-rw-r--r-- root/root ./usr/share/doc/velmora/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/velmora/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/velmora-render.1.gz
EOF
) || package_fail "the .deb holds other files (or modes) than these"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || package_fail "the .deb is not version $version"
  dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>= ' || package_fail "the .deb's Depends has no libc6"
  # Unpacked anywhere, its velmora-render renders through the bundle beside it with no option
  # (the default preset's impulse response and plot), and without that bundle fails naming it.
  local root=$scratch/deb
  dpkg-deb -x "$deb" "$root"
  "$root/usr/bin/velmora-render" --preset 0 --out "$scratch/render" >/dev/null
  [ "$(wav_taps "$scratch/render/FIR-comb-filter-impulse.wav")" = "0:1 44:0.5" ] ||
    package_fail "the .deb's velmora-render did not render the impulse response"
  [ -s "$scratch/render/FIR-comb-filter.png" ] || package_fail "the .deb's velmora-render drew no plot"
  mv "$root/usr/lib/vst3/Velmora.vst3" "$scratch/moved.vst3"
  if "$root/usr/bin/velmora-render" --out "$scratch/render" 2>"$scratch/error.txt" ||
     ! grep -qF "\"$root/usr/lib/vst3/Velmora.vst3\"" "$scratch/error.txt"; then
    package_fail "velmora-render did not look for the bundle in $root/usr/lib/vst3: $(cat "$scratch/error.txt")"
  fi
  mv "$scratch/moved.vst3" "$root/usr/lib/vst3/Velmora.vst3"

  # The Linux archive's install script puts its bundle, the .deb's, into ~/.vst3.
  tar -C "$scratch" -xzf "$tgz"
  HOME=$scratch/home bash "$scratch/Velmora-$version-linux-x86_64/install.sh" >/dev/null
  diff -r "$root/usr/lib/vst3/Velmora.vst3" "$scratch/home/.vst3/Velmora.vst3" ||
    package_fail "the archive's install.sh did not install the bundle into ~/.vst3"

  # A second run, every source compiled again in another folder, gives the same bytes (the
  # installer is shown, not required to match).
  VELMORA_JOBS=$jobs VELMORA_PACKAGE_BUILD=$scratch/build VELMORA_DIST=$scratch/dist \
    bash scripts/package.sh >/dev/null
  echo "reproducible: SHA-256 of the first and the second run:"
  local name first second
  for name in "$deb" "$tgz" "$zip" "$exe"; do
    name=$(basename "$name")
    first=$(grep -F "  $name" dist/SHA256SUMS | cut -d' ' -f1)
    second=$(grep -F "  $name" "$scratch/dist/SHA256SUMS" | cut -d' ' -f1)
    echo "  $first  $second  $name"
    [ "$first" = "$second" ] || [ "$name" = "$(basename "$exe")" ] ||
      package_fail "$name differs between two runs of one commit"
  done
  rm -rf "$scratch/build" "$scratch/dist"

  # Under wine: the test host of the Windows test build, in a new prefix of its own.
  cmake --preset test-mingw >/dev/null
  cmake --build --preset test-mingw -j "$jobs" --target module_test >/dev/null
  start_xvfb
  package_wine_prefix=$scratch/wineprefix
  local wine
  wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
  run_wine() { WINEPREFIX=$package_wine_prefix bash cmake/wine-run.sh "$wine" "$@"; }
  wait_wine() { WINEPREFIX=$package_wine_prefix "$(dirname "$wine")/wineserver" -w; }
  # What is in the prefix: its files (but for those matching $2) and its software registry (the
  # rest holds the display wine finds at each start).
  snapshot() {
    (cd "$package_wine_prefix/drive_c" && find . | grep -v -e "${2:-^$}" | sort) >"$scratch/$1.files"
    local key
    for key in 'HKLM\Software' HKCU; do
      run_wine reg export "$key" "Z:$scratch/$1.reg" /y >/dev/null
      iconv -f UTF-16 -t UTF-8 "$scratch/$1.reg" >>"$scratch/$1.registry"
    done
    wait_wine
  }
  run_wine cmd /c exit 0 >/dev/null  # makes the prefix
  wait_wine
  # Another plug-in in the VST 3 folder, which the uninstaller must leave alone.
  local vst3_unix="$package_wine_prefix/drive_c/Program Files/Common Files/VST3"
  mkdir -p "$vst3_unix/Other.vst3/Contents" && echo other >"$vst3_unix/Other.vst3/Contents/file"
  snapshot before
  local bundle='C:\Program Files\Common Files\VST3\Velmora.vst3' bundle_unix=$vst3_unix/Velmora.vst3
  run_wine "$exe" /S
  wait_wine
  # Installed again over a bundle holding a file of its own: the bundle is replaced whole.
  touch "$bundle_unix/Contents/stale"
  run_wine "$exe" /S
  wait_wine
  unzip -q "$zip" -d "$scratch/zip"
  diff -r "$scratch/zip/Velmora.vst3" "$bundle_unix" ||
    package_fail "the installer did not install the zip's bundle, and only it, into $bundle"
  local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora' entry
  entry=$(run_wine reg query "$key" | tr -d '\r')
  grep -q "DisplayVersion *REG_SZ *$version\$" <<<"$entry" ||
    package_fail "no Add/Remove Programs entry of version $version: $entry"
  VELMORA_TEST_MODULE=$bundle run_wine build/test/mingw/tests/module/module_test.exe --gtest_brief=1 \
    '--gtest_filter=ModuleTest.FactoryInfo*:ModuleTest.AnImpulse*:ModuleTest.PresetQueue*'
  # Uninstalled silently from its own entry, as Add/Remove Programs does.
  local uninstaller
  uninstaller=$(sed -n 's/^ *QuietUninstallString *REG_SZ *"\(.*\)" \/S$/\1/p' <<<"$entry")
  [ -n "$uninstaller" ] || package_fail "no quiet uninstall command in: $entry"
  run_wine "$uninstaller" /S
  wait_wine
  ! run_wine reg query "$key" >/dev/null 2>&1 || package_fail "the uninstaller left $key"
  # Right after it only the uninstaller's copy of itself in the temporary folder is left, which
  # goes at the next restart, as on Windows; after one, nothing at all is left.
  snapshot uninstalled '^\./users/[^/]*/Temp/~nsu'
  diff "$scratch/before.files" "$scratch/uninstalled.files" ||
    package_fail "after the uninstaller the files are not as before the install"
  diff "$scratch/before.registry" "$scratch/uninstalled.registry" ||
    package_fail "after the uninstaller the registry is not as before the install"
  run_wine wineboot --restart
  wait_wine
  snapshot restarted
  diff "$scratch/before.files" "$scratch/restarted.files" ||
    package_fail "after a restart the files are not as before the install"
  diff "$scratch/before.registry" "$scratch/restarted.registry" ||
    package_fail "after a restart the registry is not as before the install"
  echo "wine: installed into $bundle, loaded and rendered by the test host, uninstalled without a trace"
  stop_package_wine
  stop_xvfb
  rm -rf "$scratch"
  trap on_exit EXIT
}

# The main job as a newcomer runs it, in a new minimal Debian root (scripts/fresh.sh), then the
# Debian package installed there; after the package stage, the package it wrote must be there.
stage_fresh() {
  local require_deb=0
  [[ " ${stages[*]} " == *" package "* ]] && require_deb=1
  VELMORA_JOBS=$jobs VELMORA_FRESH_REQUIRE_DEB=$require_deb bash scripts/fresh.sh HEAD
}

declare -A titles=(
  [layers]="include layers" [format]="code style (clang-format)"
  [native]="build and test: native" [asan]="build and test: asan" [tsan]="build and test: tsan"
  [install]="install step" [mingw]="build and test: mingw (Windows x64 under wine)"
  [fuzz]="fuzz (bounded)"
  [package]="release packages (.deb, archives, the installer under wine)"
  [fresh]="the main job and the package on a fresh Debian 12 root"
)
declare -A profiles_of=(
  [layers]="test" [format]="test" [native]="test host" [asan]="test" [tsan]="test" [install]=""
  [mingw]="test windows" [fuzz]="fuzz"
  [package]="windows package"
  [fresh]="fresh"
)

stage "set-up"
profiles=(build)
for s in "${stages[@]}"; do
  # shellcheck disable=SC2206
  profiles+=(${profiles_of[$s]})
done
bash scripts/setup.sh "${profiles[@]}"

for s in "${stages[@]}"; do
  stage "${titles[$s]}"
  "stage_$s"
done

end_stage
echo
printf '%s\n' "${durations[@]}"
echo "all test stages passed"
