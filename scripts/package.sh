#!/usr/bin/env bash
# Builds the release packages of the checked-out commit into dist/:
#
#   velmora_<version>_amd64.deb          /usr/lib/vst3/Velmora.vst3, /usr/lib/lv2/Velmora.lv2,
#                                        /usr/bin/velmora-render
#   Velmora-<version>-win64-setup.exe    installs the bundle into %CommonProgramFiles%\VST3
#   Velmora-<version>-linux-x86_64.tar.gz  the bundle and install.sh (for ~/.vst3)
#   Velmora-<version>-win64.zip          the bundle
#   SHA256SUMS                           over the four
#
# The version is the project's (CMakeLists.txt); packaging/debian/changelog must have an entry
# for it. The builds are release builds of their own (build/package/native and .../mingw, no
# tests) and byte for byte the same from any folder: file paths are mapped away, the Windows
# linker writes no time stamp. The .deb, .tar.gz and .zip are the same on every run of one
# commit: every file is dated SOURCE_DATE_EPOCH (the commit's time unless set), owned by root,
# mode 755 or 644, and archived in name order.
#
#   VELMORA_PACKAGE_BUILD  folder of the two builds (default build/package)
#   VELMORA_DIST           output folder (default dist); older packages in it are removed
#   VELMORA_JOBS           parallel build jobs (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build_root=${VELMORA_PACKAGE_BUILD:-$src/build/package}
dist=${VELMORA_DIST:-$src/dist}
jobs=${VELMORA_JOBS:-$(nproc)}

bash scripts/setup.sh windows package

fail() { echo "package: $*" >&2; exit 1; }

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || fail "not a git checkout: set SOURCE_DATE_EPOCH"
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "package: the tree has uncommitted changes; the packages hold them, dated by the last commit" >&2
fi
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

# --- The two release builds ------------------------------------------------------------------
# Both folders map to "." in file names and debug information, so the binaries do not depend on
# where the tree or the build lies (the last matching map wins, hence the build folder last).
configure() {
  local dir=$1 flags="$2 -ffile-prefix-map=$src=. -ffile-prefix-map=$1=."
  shift 2
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
    -DVELMORA_BENCH=OFF -DVELMORA_HOST_TESTS=OFF -DVELMORA_WERROR=OFF \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" "$@" >/dev/null
  # The build's output only when it fails.
  cmake --build "$dir" -j "$jobs" >"$dir/package-build.log" ||
    { cat "$dir/package-build.log"; fail "the build in $dir failed"; }
}
native=$build_root/native
mingw=$build_root/mingw
# Linux: Debian's own hardening flags, as its packages are built (no warnings as errors).
deb_cflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
deb_ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
configure "$native" "$deb_cflags" "-DCMAKE_EXE_LINKER_FLAGS=$deb_ldflags" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$deb_ldflags"
# Windows: no time stamp in the PE header, no symbol table.
configure "$mingw" "" "-DCMAKE_TOOLCHAIN_FILE=$src/cmake/mingw-w64.cmake" \
  "-DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-insert-timestamp -s"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$native/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $native/CMakeCache.txt"
changelog_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "packaging/debian/changelog's latest entry is $changelog_version, the project is $version: add an entry"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
mkdir "$out"

# Every file dated SOURCE_DATE_EPOCH, folders and programs 755, other files 644.
normalise() {
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  [ $# -lt 2 ] || chmod 755 "${@:2}"
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
sorted_tar() {  # sorted_tar ARCHIVE.tar.gz FOLDER ENTRY
  tar -C "$2" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" -cf - "$3" | gzip -9n >"$1"
}

# --- velmora_<version>_amd64.deb -------------------------------------------------------------
# What `cmake --install` puts under /usr (each bundle has its install() rule beside its target),
# stripped, with the documents Debian asks for. The tree is built in debian/velmora of a working
# folder with a debian/control, where dpkg-shlibdeps looks for the package and its files.
root=$work/deb/debian/velmora
mkdir -p "$root"
printf 'Source: velmora\n\nPackage: velmora\nArchitecture: amd64\n' >"$work/deb/debian/control"
DESTDIR=$root cmake --install "$native" --prefix /usr >/dev/null
mapfile -t elf_files < <(cd "$root" && find usr -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print | sort)
[ ${#elf_files[@]} -gt 0 ] || fail "no binaries in the installed tree"
# As Debian strips: no symbols, no compiler notes (the build ID stays).
for f in "${elf_files[@]}"; do
  case $f in
    *.so) strip --remove-section=.comment --remove-section=.note --strip-unneeded "$root/$f" ;;
    *) strip --remove-section=.comment --remove-section=.note "$root/$f" ;;
  esac
done
doc=$root/usr/share/doc/velmora
install -d "$doc" "$root/usr/share/man/man1"
cp packaging/debian/copyright "$doc/copyright"
gzip -9n <packaging/debian/changelog >"$doc/changelog.gz"
gzip -9n <packaging/velmora-render.1 >"$root/usr/share/man/man1/velmora-render.1.gz"
normalise "$root" "$root/usr/bin/"*
mkdir -m 755 "$root/DEBIAN"
depends=$(cd "$work/deb" && dpkg-shlibdeps -O "${elf_files[@]/#/-edebian/velmora/}" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || fail "dpkg-shlibdeps found no dependencies"
# As dpkg-gencontrol counts it: each file in whole KiB, each folder one.
installed_size=$(find "$root/usr" \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) |
  awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
(cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<EOF
Package: velmora
Version: $version
Architecture: amd64
Maintainer: Nordwend <support@nordwend.example>
Installed-Size: $installed_size
Depends: $depends
Recommends: gnuplot-nox | gnuplot
Section: sound
Priority: optional
Homepage: https://www.nordwend.example
Description: delay, comb and all-pass filter effect (VST 3 and LV2 plug-in)
 Velmora is a VST 3 and LV2 audio effect: one delay line whose four parameters
 (Delay, Blend, Feedforward and Feedback) make it a plain delay, an FIR comb,
 an IIR comb or an all-pass filter, with four factory presets and its own
 editor. The bundles are installed in /usr/lib/vst3 and /usr/lib/lv2, where
 Linux hosts look.
 .
 velmora-render renders sound files, and the presets' impulse and magnitude
 responses, through the installed plug-in.
EOF
normalise "$root/DEBIAN"
deb=$out/velmora_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null

# --- Velmora-<version>-linux-x86_64.tar.gz ---------------------------------------------------
name=Velmora-$version-linux-x86_64
mkdir "$work/$name"
cp -R "$root/usr/lib/vst3/Velmora.vst3" "$work/$name/"
cp packaging/linux/install.sh scripts/install-vst3.sh "$work/$name/"
normalise "$work/$name" "$work/$name/install.sh" "$work/$name/install-vst3.sh"
sorted_tar "$out/$name.tar.gz" "$work" "$name"

# --- Velmora-<version>-win64.zip -------------------------------------------------------------
mkdir "$work/win64"
cp -R "$mingw/bundle/Velmora.vst3" "$work/win64/"
normalise "$work/win64"
(cd "$work/win64" && find Velmora.vst3 | sort | zip -q -X -9 -@ "$out/Velmora-$version-win64.zip")

# --- Velmora-<version>-win64-setup.exe -------------------------------------------------------
size_kb=$(du -sk --apparent-size "$work/win64/Velmora.vst3" | cut -f1)
makensis -V2 -NOCD "-DVERSION=$version" "-DBUNDLE=$work/win64/Velmora.vst3" "-DSIZE_KB=$size_kb" \
  "-DOUTFILE=$out/Velmora-$version-win64-setup.exe" packaging/windows/Velmora.nsi >/dev/null

(cd "$out" && sha256sum -- *.deb *.exe *.tar.gz *.zip >SHA256SUMS)
# Earlier packages in the output folder go, of any version; nothing else there is touched.
mkdir -p "$dist"
rm -f "$dist"/velmora_*_amd64.deb "$dist"/Velmora-*-win64-setup.exe "$dist"/Velmora-*-linux-x86_64.tar.gz \
  "$dist"/Velmora-*-win64.zip "$dist/SHA256SUMS"
cp "$out"/* "$dist/"
echo "package: Velmora $version, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'):"
(cd "$out" && ls -l --time-style=+ -- * | awk '{ printf "  %9d  %s\n", $5, $NF }')
echo "  in $dist"
