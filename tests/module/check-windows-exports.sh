#!/usr/bin/env bash
# The Windows module's export directory is named "Velmora x64.vst3", exports exactly
# GetPluginFactory, InitDll and ExitDll, and the DLL imports only system DLLs (no runtime
# DLL a host would lack). Usage: check-windows-exports.sh <objdump> <module.vst3>
set -euo pipefail
objdump=$1
module=$2
dump=$("$objdump" -p "$module")
fail=0

name=$(printf '%s\n' "$dump" | sed -n 's/^Name[[:space:]]\+[0-9a-fA-F]\+[[:space:]]\+//p' | head -n1)
if [ "$name" != "Velmora x64.vst3" ]; then echo "export directory name: '$name'"; fail=1; fi

exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]\+\][[:space:]]\+//p' | sort)
expected=$'ExitDll\nGetPluginFactory\nInitDll'
if [ "$exports" != "$expected" ]; then echo "exports:"; echo "$exports"; fail=1; fi

system='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|wininet|msimg32|ws2_32|shlwapi|uxtheme|winmm|imm32|version|ntdll|ucrtbase|api-ms-win-.*)\.dll$'
imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p')
for dll in $imports; do
  if ! printf '%s\n' "$dll" | tr '[:upper:]' '[:lower:]' | grep -Eq "$system"; then
    echo "imports a DLL that is not part of Windows: $dll"; fail=1
  fi
done
[ -n "$imports" ] || { echo "no imports found (unexpected objdump output)"; fail=1; }
[ "$fail" = 0 ] && echo "export name: $name; exports: $(echo $exports); imports: $(echo $imports)"
exit $fail
