#!/usr/bin/env bash
# The loupe's geometry must round exactly as IEEE doubles do. On 32-bit x86 that holds only
# when the compiler uses the SSE2 unit; x87 code would compute in extended precision.
# Usage: check_sse2.sh OBJDUMP OBJECT...
set -euo pipefail
objdump=$1
shift
status=0
for object in "$@"; do
  code=$("$objdump" -d "$object")
  x87=$(grep -E '\s(fld|fst|fild|fist|fmul|fadd|fdiv|fsub)[a-z]*\s' <<<"$code" || true)
  if [ -n "$x87" ]; then
    echo "$object uses x87 arithmetic:"
    head -5 <<<"$x87"
    status=1
  fi
  grep -qE 'cvttsd2si' <<<"$code" || { echo "$object shows no SSE2 conversion"; status=1; }
done
exit $status
