#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the native unit tests, the
# same tests built for Windows under Wine, the binary checks and the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

# A fresh Wine prefix for this run, with crash dialogs off so a crash ends the process.
export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/oculane-wine.XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
trap cleanup EXIT
# One persistent server, and the prefix booted with Wine's own services detached from the
# tests' output: a service started by a test would hold CTest's pipe open.
(setsid wineserver -p </dev/null >/dev/null 2>&1 &)
wineboot -i </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1
# The virtual display has no window manager: Wine must not wait for one to map windows.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
  </dev/null >/dev/null 2>&1

passed=0 failed=0
for tree in build/native build/win64 build/win32; do
  log=$(mktemp)
  status=0
  (cd "$tree" && ctest --output-on-failure) 2>&1 | tee "$log" || status=1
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
