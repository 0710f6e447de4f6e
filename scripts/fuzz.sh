#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address+undefined sanitizers) and
# runs every fuzz_* program it declares (velmora_fuzzer) for a bounded time.
# Fails on the first crash, sanitizer report, leak, timeout or out-of-memory,
# naming the input that caused it. Passes, saying so, when there is no fuzzer.
#
#   VELMORA_FUZZ_TIME     seconds per fuzzer (default 30)
#   VELMORA_FUZZ_TIMEOUT  seconds one input may take before it counts as a hang (default 10)
#   VELMORA_FUZZ_ARGS     extra libFuzzer flags, e.g. "-jobs=4 -workers=4"
#   VELMORA_FUZZ_ONLY     run only fuzzers whose name matches this shell pattern
#   VELMORA_JOBS          parallel build jobs (default: nproc)
#
# Inputs that add coverage accumulate in build/fuzz/corpus/<name> from run to
# run; failing inputs are written to build/fuzz/artifacts/. Reproduce one with
#   build/fuzz/.../fuzz_x build/fuzz/artifacts/fuzz_x-crash-<sha>
set -euo pipefail
cd "$(dirname "$0")/.."

time_per=${VELMORA_FUZZ_TIME:-30}
timeout=${VELMORA_FUZZ_TIMEOUT:-10}
jobs=${VELMORA_JOBS:-$(nproc)}
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

shopt -s nullglob
lists=("$build"/fuzzers/*.txt)
if [ ${#lists[@]} -eq 0 ]; then
  echo "fuzz: no fuzz targets yet, nothing to run"
  exit 0
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/artifacts"
ran=0
for list in "${lists[@]}"; do
  name=$(basename "$list" .txt)
  if [ -n "${VELMORA_FUZZ_ONLY:-}" ]; then
    # shellcheck disable=SC2053
    [[ $name == $VELMORA_FUZZ_ONLY ]] || continue
  fi
  { read -r program; read -r seeds || true; } <"$list"
  if [ ! -x "$program" ]; then
    echo "fuzz: $name was declared but $program was not built" >&2
    exit 1
  fi
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  dirs=("$corpus")
  if [ -n "$seeds" ] && [ -d "$seeds" ]; then dirs+=("$seeds"); fi
  echo "fuzz: $name for ${time_per}s"
  log=$build/artifacts/$name.log
  # shellcheck disable=SC2086
  if ! "$program" -max_total_time="$time_per" -timeout="$timeout" -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$name-" ${VELMORA_FUZZ_ARGS:-} "${dirs[@]}" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz: $name FAILED (full log $log)" >&2
    grep -o 'Test unit written to .*' "$log" | sed "s|^Test unit written to |fuzz: failing input: |" | awk '!seen[$0]++' >&2 || true
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done ' "$log" | tr '\n' ' ' | sed 's/^/fuzz:   /; s/ $/\n/'
  ran=$((ran + 1))
done
echo "fuzz: $ran fuzzer(s) ran clean"
