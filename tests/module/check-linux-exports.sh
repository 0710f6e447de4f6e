#!/usr/bin/env bash
# The Linux module exports exactly its five entry points.
# Usage: check-linux-exports.sh <nm> <module.so>
set -euo pipefail
nm=$1
module=$2
expected=$'ExitDll\nGetPluginFactory\nInitDll\nModuleEntry\nModuleExit'
actual=$("$nm" -D --defined-only "$module" | awk '{print $NF}' | sort)
if [ "$actual" != "$expected" ]; then
  echo "exports of $module:"; echo "$actual"
  echo "expected:"; echo "$expected"
  exit 1
fi
echo "exports: $(echo $actual)"
