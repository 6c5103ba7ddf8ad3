#!/usr/bin/env bash
# Checks a Windows executable's format and that it imports only DLLs that Windows always
# takes from the system folder (tests/known_dlls.txt): it starts on a clean system without
# the compiler's runtime beside it, and a DLL left beside it is never loaded in their place.
# Usage: check_binary.sh OBJDUMP EXE pei-i386|pei-x86-64
set -euo pipefail
objdump=$1 exe=$2 format=$3
known=$(dirname "$0")/known_dlls.txt

"$objdump" -f "$exe" | grep -q "file format $format" || {
  echo "$exe is not $format:"; "$objdump" -f "$exe"; exit 1; }

status=0
while read -r dll; do
  if ! grep -qixF "$dll" "$known"; then
    echo "$exe imports $dll, which Windows may load from the program's folder"
    status=1
  fi
done < <("$objdump" -p "$exe" | sed -n 's/.*DLL Name: //p')
exit $status
