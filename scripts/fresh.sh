#!/usr/bin/env bash
# The README's first command on a machine nobody has touched: a minimal Debian 12 root
# (debootstrap's minbase, plus git, and sudo for the user), in which a user clones a commit of
# this repository and runs `bash scripts/main.sh`; then what the main job promises is checked:
# the bundle in that user's ~/.vst3 and the four presets' WAVs and plots in out/ (the plots the
# same as the README's, docs/presets), and that only the build profile was needed. When the tree
# has a package step (scripts/package.sh), the Debian package it wrote to dist/ is installed with
# `apt-get install ./velmora_<version>_amd64.deb` in another fresh copy of the root, and an
# impulse is rendered through the installed plug-in by the installed velmora-render.
#
#   fresh.sh [COMMIT]     (default HEAD; what is not committed is not tested)
#
# Needs root (debootstrap, chroot, mounts) and the Debian archive of the machine's own apt
# sources; fails, saying so, when the archive cannot be reached. The pristine root is made once
# and kept in VELMORA_FRESH_CACHE (default /var/cache/velmora/fresh) with the .debs and package
# lists apt downloads, so a later run only installs and builds; every run works on a copy
# (an overlay where the kernel allows it) and leaves the kept root as it was.
# VELMORA_JOBS caps the build's parallel jobs. VELMORA_FRESH_REQUIRE_DEB=1 (the test command sets
# it when its package stage ran) makes a missing package a failure even without scripts/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$(pwd)

fail() { echo "fresh: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root (debootstrap, chroot and mounts)"
for tool in debootstrap chroot python3; do
  command -v "$tool" >/dev/null || fail "$tool not found (bash scripts/setup.sh fresh installs it)"
done
commit=$(git rev-parse --verify --quiet "${1:-HEAD}^{commit}") || fail "no commit \"${1:-HEAD}\""
cache=${VELMORA_FRESH_CACHE:-/var/cache/velmora/fresh}
jobs=${VELMORA_JOBS:-$(nproc)}
user=newcomer
suite=bookworm
# Bump when the making of the base below changes: an older base is then made anew.
base_version=1
base=$cache/base-$suite-$base_version

# The machine's own Debian sources for the suite and its updates ("URI SUITE COMPONENTS" per line,
# from the one-line and the deb822 formats), so the root uses the archive this machine uses.
debian_sources() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v suite="$suite" '
    function wanted(s) { return s == suite || s == suite "-updates" || s == suite "-security" }
    function flush(   i, j, u, s, n, m) {
      if (types ~ /(^| )deb( |$)/ && enabled != "no") {
        n = split(uris, u, " "); m = split(suites, s, " ")
        for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) if (wanted(s[j])) print u[i], s[j], comps
      }
      types = uris = suites = comps = ""; enabled = "yes"
    }
    FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
    /^[ \t]*#/ { next }
    deb822 && /^[ \t]*$/ { flush(); next }
    deb822 {
      key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
      if (key == "types") types = $0; else if (key == "uris") uris = $0
      else if (key == "suites") suites = $0; else if (key == "components") comps = $0
      else if (key == "enabled") enabled = tolower($0)
      next
    }
    $1 == "deb" {
      i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      if (wanted($(i + 1))) { line = $i " " $(i + 1); for (j = i + 2; j <= NF; j++) line = line " " $j; print line }
    }
    END { flush() }
  ' "${files[@]}"
}
mapfile -t sources < <(debian_sources)
mirror=""
for s in "${sources[@]}"; do
  read -r uri s_suite _ <<<"$s"
  if [ "$s_suite" = "$suite" ]; then mirror=${uri%/}; break; fi
done
[ -n "$mirror" ] || fail "no Debian $suite source in /etc/apt/sources.list or /etc/apt/sources.list.d"

# Unmounts everything below a run's folder, deepest first, and removes the folder only when nothing
# is mounted below it any more (never through a bind mount into the machine's own /dev or /sys).
mounts_below() { findmnt -rn -o TARGET | grep "^$1/" | sort -r || true; }
remove_run() {
  local target
  for target in $(mounts_below "$1"); do
    umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null || echo "fresh: could not unmount $target" >&2
  done
  if [ -n "$(mounts_below "$1")" ]; then
    echo "fresh: $1 still has mounts below it; left in place" >&2
  else
    rm -rf --one-file-system "$1"
  fi
}
# Runs that were killed before their cleanup could run leave their mounts: removed here.
for old in /var/tmp/velmora-fresh.*; do
  [ -f "$old/pid" ] && ! kill -0 "$(cat "$old/pid")" 2>/dev/null && remove_run "$old"
done
scratch=$(mktemp -d /var/tmp/velmora-fresh.XXXXXX)
echo $$ >"$scratch/pid"
trap 'remove_run "$scratch"' EXIT
trap 'exit 130' INT TERM

# The archive first: without it nothing below can work, and the failure would be hard to read.
probe=$scratch/Release
if ! /usr/lib/apt/apt-helper download-file "$mirror/dists/$suite/Release" "$probe" >"$scratch/probe.log" 2>&1; then
  cat "$scratch/probe.log" >&2
  fail "the Debian archive $mirror cannot be reached: this stage needs it"
fi

# The pristine root, made once (serialised: two runs may start together).
mkdir -p "$cache"
(
  flock 9
  if [ ! -f "$base.ready" ]; then
    echo "fresh: making a minimal Debian $suite root in $base from $mirror (once)"
    rm -rf --one-file-system "$base" "$base.tmp"
    mkdir -p "$cache/debootstrap-debs"
    debootstrap --variant=minbase --include=git,sudo --cache-dir="$cache/debootstrap-debs" \
      "$suite" "$base.tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
      { tail -n 20 "$cache/debootstrap.log" >&2; fail "debootstrap failed (log: $cache/debootstrap.log)"; }
    # Nothing is kept in the root's own caches: the runs bind the shared ones in.
    rm -rf "$base.tmp/var/cache/apt/archives"/*.deb "$base.tmp/var/lib/apt/lists"/*_*
    # dpkg need not wait for the disk: the root is thrown away after every run.
    echo force-unsafe-io >"$base.tmp/etc/dpkg/dpkg.cfg.d/velmora-fresh-unsafe-io"
    mv "$base.tmp" "$base"
    touch "$base.ready"
  fi
) 9>"$cache/lock"
mkdir -p "$cache/apt-archives/partial" "$cache/apt-lists/partial"

# A fresh copy of the base under $scratch/$1, with the machine's Debian sources, its name
# resolution, /proc, /sys, /dev and apt's shared download caches, in $root.
new_root() {
  local run=$scratch/$1
  root=$run/root
  mkdir -p "$run/upper" "$run/work" "$root"
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root" 2>/dev/null ||
    cp -a "$base/." "$root"
  printf 'deb %s\n' "${sources[@]}" >"$root/etc/apt/sources.list"
  rm -f "$root"/etc/apt/sources.list.d/*
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  # The machine's name resolves, as on an installed system (sudo looks it up).
  printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(cat /etc/hostname 2>/dev/null || hostname)" >"$root/etc/hosts"
  mount -t proc proc "$root/proc"
  mount --bind /sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
  mount --bind "$cache/apt-lists" "$root/var/lib/apt/lists"
  useradd_in "$root"
}
# The user, with a home and passwordless sudo, as the first account of a Debian desktop has.
useradd_in() {
  chroot "$1" useradd --create-home --shell /bin/bash "$user"
  echo "$user ALL=(ALL) NOPASSWD:ALL" >"$1/etc/sudoers.d/$user"
  chmod 440 "$1/etc/sudoers.d/$user"
}
# as_user ROOT COMMAND: runs COMMAND with bash in ROOT as the user, in their home, with the
# environment of a login and nothing of ours.
as_user() {
  local uid gid
  uid=$(chroot "$1" id -u "$user")
  gid=$(chroot "$1" id -g "$user")
  chroot --userspec="$uid:$gid" "$1" env -i HOME="/home/$user" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 VELMORA_JOBS="$jobs" bash -c "cd && $2"
}
as_root() {
  chroot "$1" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive bash -c "$2"
}
# wav_tool impulse|any|comb FILE...: writes the test impulse, or checks WAV files (see below).
wav_tool() { python3 - "$@" <<'PYTHON'
import struct, sys

def samples(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"fresh: {path} is no WAV file")
    pos, fmt = 12, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data" and fmt:
            code, channels, rate, _, _, bits = fmt
            kind = {(3, 32): "f", (3, 64): "d"}.get((code, bits))
            if channels != 1 or not kind:
                sys.exit(f"fresh: {path}: {channels} channel(s), format {code}, {bits} bits: not mono float")
            return rate, struct.unpack(f"<{len(body) // (bits // 8)}{kind}", body)
        pos += 8 + size + (size & 1)
    sys.exit(f"fresh: {path} has no samples")

command, paths = sys.argv[1], sys.argv[2:]
if command == "impulse":  # writes a mono 32-bit float WAV: 1 s at 44100 Hz, 1.0 at sample 0
    count = 44100
    body = struct.pack(f"<{count}f", 1.0, *([0.0] * (count - 1)))
    fmt = struct.pack("<HHIIHH", 3, 1, 44100, 44100 * 4, 4, 32)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(body)) + body
    open(paths[0], "wb").write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)
elif command == "any":  # every file a mono float WAV with samples, all finite
    for path in paths:
        rate, values = samples(path)
        if not values or any(v != v or abs(v) == float("inf") for v in values):
            sys.exit(f"fresh: {path}: no samples, or samples that are not finite")
elif command == "comb":  # the first preset (FIR comb, 1.0 ms) at 44100 Hz: 1.0 at 0, 0.5 at 44, else 0
    rate, values = samples(paths[0])
    wrong = [(i, v) for i, v in enumerate(values) if abs(v - {0: 1.0, 44: 0.5}.get(i, 0.0)) > 1e-6]
    if rate != 44100 or len(values) != 44100 or wrong:
        sys.exit(f"fresh: {paths[0]}: {rate} Hz, {len(values)} samples, wrong at {wrong[:5]}"
                 " (expected 1.0 at 0 and 0.5 at 44)")
PYTHON
}

started=$SECONDS
echo "fresh: commit $(git log -1 --format='%h %s' "$commit")"
echo "fresh: root: minimal Debian $suite from $mirror, with git and sudo; user $user"

# --- The main job, as a newcomer runs it.
new_root main
git init -q --bare "$root/tmp/velmora.git"
git push -q "$root/tmp/velmora.git" "$commit:refs/heads/main"
git -C "$root/tmp/velmora.git" symbolic-ref HEAD refs/heads/main
chroot "$root" chown -R "$user:" /tmp/velmora.git
echo "fresh: $user runs: git clone /tmp/velmora.git velmora && cd velmora && bash scripts/main.sh"
status=0
as_user "$root" "git clone -q /tmp/velmora.git velmora && cd velmora && bash scripts/main.sh" || status=$?
[ "$status" = 0 ] || fail "the main job failed in the fresh root (exit $status)"

home=$root/home/$user
bundle=$home/.vst3/Velmora.vst3
[ -f "$bundle/Contents/x86_64-linux/Velmora.so" ] ||
  fail "no bundle in ~$user/.vst3 after the main job (expected ~/.vst3/Velmora.vst3/Contents/x86_64-linux/Velmora.so)"
[ "$(ls -A "$home/.vst3")" = Velmora.vst3 ] || fail "~$user/.vst3 holds more than the bundle: $(ls -A "$home/.vst3")"
for f in Velmora.so manifest.ttl Velmora.ttl presets.ttl; do
  [ -s "$home/.lv2/Velmora.lv2/$f" ] || fail "no $f in ~$user/.lv2/Velmora.lv2 after the main job"
done
[ "$(ls -A "$home/.lv2")" = Velmora.lv2 ] || fail "~$user/.lv2 holds more than the bundle: $(ls -A "$home/.lv2")"
out=$home/velmora/out
wavs=() plots=()
for preset in FIR-comb-filter IIR-comb-filter All-pass Delay; do
  wavs+=("$out/$preset-signal.wav" "$out/$preset-impulse.wav")
  plots+=("$out/$preset.png")
done
for f in "${wavs[@]}" "${plots[@]}"; do [ -s "$f" ] || fail "the main job wrote no ${f#"$home"/}"; done
for f in "${plots[@]}"; do
  [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "${f#"$home"/} is no PNG"
done
wav_tool any "${wavs[@]}"
# The README shows these plots (docs/presets, painted by scripts/docs.sh): they must be the main job's.
for f in "${plots[@]}"; do
  cmp -s "$f" "$home/velmora/docs/presets/${f##*/}" ||
    fail "docs/presets/${f##*/} is not the main job's plot out/${f##*/}: paint them again with bash scripts/docs.sh"
done
wav_tool comb "$out/FIR-comb-filter-impulse.wav"
# Only the build profile: none of the tests' packages was needed, and the build had its own folder.
for p in libxcb-xtest0-dev xvfb googletest wine64 ardour; do
  if as_root "$root" "dpkg-query -W -f='\${Status}' $p 2>/dev/null | grep -q 'install ok installed'"; then
    fail "the main job installed $p, which only the tests need"
  fi
done
[ -d "$home/velmora/build/main" ] && [ "$(ls "$home/velmora/build")" = main ] ||
  fail "the main job built elsewhere than build/main: $(ls "$home/velmora/build")"
echo "fresh: main job passed in $((SECONDS - started)) s: ~$user/.vst3/Velmora.vst3, ~$user/.lv2/Velmora.lv2, 4 presets' WAVs and plots in out/"

# --- The Debian package, when the commit makes one (its version is the commit's project version).
version=$(git show "$commit:CMakeLists.txt" | sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p')
deb=$tree/dist/velmora_${version}_amd64.deb
if ! git cat-file -e "$commit:scripts/package.sh" 2>/dev/null && [ "${VELMORA_FRESH_REQUIRE_DEB:-0}" != 1 ]; then
  echo "fresh: this commit has no package step (scripts/package.sh): no Debian package to install"
  exit 0
fi
[ -f "$deb" ] ||
  fail "no ${deb#"$tree"/}: the package stage makes it (bash scripts/test.sh package fresh, or bash scripts/package.sh)"
echo "fresh: package ${deb#"$tree"/} (written $(date -u -r "$deb" '+%F %T UTC'))"
package=$(dpkg-deb -f "$deb" Package)
new_root package
cp "$deb" "$root/tmp/"
wav_tool impulse "$root/tmp/impulse.wav"
chmod 644 "$root/tmp/impulse.wav"
echo "fresh: root runs: cd /tmp && apt-get install ./${deb##*/}"
as_root "$root" "apt-get update -qq && cd /tmp && apt-get install -y -qq ./${deb##*/}" ||
  fail "apt-get install ./${deb##*/} failed in a fresh root"
for f in /usr/bin/velmora-render /usr/lib/vst3/Velmora.vst3/Contents/x86_64-linux/Velmora.so; do
  [ -f "$root$f" ] || fail "the package installed no $f"
done
rm -f "$root/tmp/response.wav"
as_user "$root" "velmora-render /tmp/impulse.wav /tmp/response.wav" || fail "the installed velmora-render failed"
wav_tool comb "$root/tmp/response.wav"
# The render went through the installed bundle: without it, the program has nothing to load.
mv "$root/usr/lib/vst3/Velmora.vst3" "$root/tmp/moved.vst3"
if as_user "$root" "velmora-render /tmp/impulse.wav /tmp/without.wav" >/dev/null 2>&1; then
  fail "velmora-render rendered without /usr/lib/vst3/Velmora.vst3: it did not use the installed bundle"
fi
mv "$root/tmp/moved.vst3" "$root/usr/lib/vst3/Velmora.vst3"
as_root "$root" "apt-get purge -y -qq $package >/dev/null" || fail "apt-get purge $package failed"
for f in /usr/bin/velmora-render /usr/lib/vst3/Velmora.vst3 /usr/share/doc/$package; do
  [ ! -e "$root$f" ] || fail "apt-get purge $package left $f"
done
echo "fresh: package passed: ${deb#"$tree"/} installs with apt-get, its velmora-render renders the impulse" \
  "through /usr/lib/vst3/Velmora.vst3, and purge removes it"
echo "fresh: passed in $((SECONDS - started)) s"
