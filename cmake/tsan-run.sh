#!/usr/bin/env bash
# Runs a thread-sanitized program with address-space randomisation off.
# TSan maps its shadow memory at fixed ranges; kernels with many random mmap
# bits (vm.mmap_rnd_bits above 28) can place the program or its libraries over
# them and TSan aborts with "unexpected memory mapping". Without randomisation
# the layout is always the one TSan expects. Where the personality call is not
# permitted (some containers) the program runs unchanged.
set -euo pipefail
if setarch -R true >/dev/null 2>&1; then
  exec setarch -R "$@"
fi
exec "$@"
