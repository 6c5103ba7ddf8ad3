#!/usr/bin/env bash
# Builds the native core with its tests (also under the undefined-behaviour sanitizer), the
# 64-bit Windows program with its tests, and the 32-bit Windows release program. Build trees
# go to build/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build/native -DOCULANE_BENCHMARKS=OFF >/dev/null
cmake --build build/native -j"$jobs"

# The same core and unit tests again under the undefined-behaviour sanitizer, any report
# fatal: an overflow in the number reading, say, fails a test instead of passing by chance.
cmake -S . -B build/ubsan -DOCULANE_UBSAN=ON -DOCULANE_BENCHMARKS=OFF >/dev/null
cmake --build build/ubsan -j"$jobs"

cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
cmake --build build/win64 -j"$jobs"

# Nothing here runs 32-bit code, so that build only checks its binary.
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake >/dev/null
cmake --build build/win32 -j"$jobs"
