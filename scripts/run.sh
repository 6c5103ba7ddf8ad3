#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it under Wine on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh >/dev/null
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
exec wine build/win64/src/Oculane.exe "$@"
