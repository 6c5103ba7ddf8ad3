#!/usr/bin/env bash
# The program must run on any SSE2 processor: AVX2 code may live only in the files built with
# -mavx2 (named *_avx2.cpp), which the program calls after asking the processor. Each must
# define nothing but its AVX2 kernels: an inline function or template it shared with other files
# could be the copy the linker keeps, and then run everywhere.
# Usage: check_avx2_confined.sh OBJDUMP NM OBJECT_FOLDER
set -euo pipefail
objdump=$1 nm=$2 folder=$3
status=0
avx2=$(find "$folder" -name '*_avx2.cpp.obj')
[ -n "$avx2" ] || { echo "no AVX2 object under $folder"; exit 1; }
while IFS= read -r object; do
  others=$("$nm" -g --defined-only "$object" | awk '{print $3}' | grep -v 'Avx2' || true)
  if [ -n "$others" ]; then
    echo "$object defines more than its AVX2 kernels:"
    echo "$others"
    status=1
  fi
done <<<"$avx2"

while IFS= read -r object; do
  vex=$("$objdump" -d "$object" | grep -E '\sv[a-z0-9]+\s+.*%[xy]mm' || true)
  if [ -n "$vex" ]; then
    echo "$object holds AVX instructions:"
    head -5 <<<"$vex"
    status=1
  fi
done < <(find "$folder" -name '*.obj' ! -name '*_avx2.cpp.obj')
exit $status
