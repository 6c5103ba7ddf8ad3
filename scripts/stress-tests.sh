#!/usr/bin/env bash
# Runs the end-to-end and release tests N times (default 5) as CI runs them, each run with
# one fresh Wine prefix (and the prefixes of its two lanes), while a CPU load holds one
# core: a loaded machine brings out the races an idle one hides. Not part of CI.
#
#   scripts/stress-tests.sh [N] [CTest regex]   # e.g. scripts/stress-tests.sh 3 e2e_test_keys
#
# Prints a table of the tests that failed in any run, with how many runs each failed in and
# its first failure message, then "N passed, N failed" counting runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
pattern=${2:-'^(e2e_|release_)'}
scripts/setup.sh
if ! command -v stress-ng >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends stress-ng
fi
scripts/build.sh >/dev/null

. scripts/lib/wine-prefix.sh
logs=$(mktemp -d /tmp/oculane-stress.XXXXXX)
load=""
finish() {
  [ -n "$load" ] && kill "$load" 2>/dev/null || true
  end_wine_prefix
}
trap finish EXIT

stress-ng --cpu 1 --quiet </dev/null >/dev/null 2>&1 &
load=$!
for run in $(seq 1 "$runs"); do
  new_wine_prefix
  started=$SECONDS
  (cd build/win64 && ctest -R "$pattern" --output-on-failure -j "$(nproc)" \
    --resource-spec-file "$PWD/../../tests/e2e/lanes.json" \
    --output-junit "$logs/run-$run.xml") >"$logs/run-$run.log" 2>&1 || true
  echo "run $run of $runs: $(grep -E 'tests passed' "$logs/run-$run.log" || echo 'no summary') \
($((SECONDS - started)) s)"
  end_wine_prefix
done
python3 scripts/lib/stress_table.py "$logs"/run-*.xml
echo "Logs: $logs"
