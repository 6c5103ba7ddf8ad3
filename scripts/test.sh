#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the native unit tests, the
# same under the undefined-behaviour sanitizer and built for Windows under Wine, the binary
# checks and the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

# A fresh Wine prefix for this run, with crash dialogs off so a crash ends the process.
. scripts/lib/wine-prefix.sh
trap end_wine_prefix EXIT
new_wine_prefix

# Two end-to-end files at once, each in a Wine prefix of its own (see tests/e2e/harness.py).
lanes=$PWD/tests/e2e/lanes.json
passed=0 failed=0
for tree in build/native build/ubsan build/win64 build/win32; do
  log=$(mktemp)
  status=0
  (cd "$tree" && ctest --output-on-failure -j "$(nproc)" --resource-spec-file "$lanes") 2>&1 \
    | tee "$log" || status=1
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" || true)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
  else
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*tests passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad)) failed=$((failed + bad))
  fi
  rm -f "$log"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
