#!/usr/bin/env bash
# Checks a Windows executable's format and that it needs no DLL beyond those every
# Windows has, so it starts on a clean system without the compiler's runtime beside it.
# Usage: check_binary.sh OBJDUMP EXE pei-i386|pei-x86-64
set -euo pipefail
objdump=$1 exe=$2 format=$3

"$objdump" -f "$exe" | grep -q "file format $format" || {
  echo "$exe is not $format:"; "$objdump" -f "$exe"; exit 1; }

allowed='^(kernel32|user32|gdi32|msimg32|shell32|advapi32|comctl32|msvcrt|ole32|shlwapi)\.dll$'
status=0
while read -r dll; do
  if ! grep -qiE "$allowed" <<<"$dll"; then
    echo "$exe depends on $dll"
    status=1
  fi
done < <("$objdump" -p "$exe" | sed -n 's/.*DLL Name: //p')
exit $status
