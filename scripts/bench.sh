#!/usr/bin/env bash
# Builds and runs the benchmarks: natively, the smoothing routines against a plain copy of
# the buffer and the literal 25-tap definition; then under Wine, the enlarged view's paint
# stage by stage against a plain BitBlt of the same size, and the live view's loop tick by
# tick. Extra arguments go to the two Wine benchmarks (seconds per case, 0.5 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DOCULANE_TESTS=OFF >/dev/null
cmake --build build/bench --target smoothing_bench -j"$jobs" >/dev/null
# On one core of those allowed: a run the scheduler moves from core to core strays more.
core=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
taskset -c "$core" build/bench/bench/smoothing_bench --benchmark_min_time=0.5 \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out=build/bench/result.json --benchmark_out_format=json
python3 - build/bench/result.json <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
# CPU time: steadier than wall time when other processes share the machine.
t = {r["run_name"]: r["cpu_time"] for r in runs if r.get("aggregate_name") == "median"}
for side in (200, 500):
    g = lambda name: t[f"{name}/{side}"]
    print(f"{side} x {side}: SmoothComplex is {g('ComplexReference') / g('SmoothComplex'):.1f}x faster "
          f"than the 25-tap reference and costs {g('SmoothComplex') / g('Copy'):.1f}x the copy; "
          f"SmoothSimple costs {g('SmoothSimple') / g('Copy'):.1f}x the copy "
          f"({g('SimpleReference') / g('SmoothSimple'):.1f}x faster than its reference)")
    for path in ("Sse2", "Avx2"):
        if f"Complex{path}/{side}" in t:
            print(f"  {path} path: 5 x 5 {g('Complex' + path) / g('Copy'):.1f}x, "
                  f"3 x 3 {g('Simple' + path) / g('Copy'):.1f}x the copy")
    print("  as the paint calls them, source rows enlarged by the box at zoom 1, 2, 4, 8, inverted: "
          + "; ".join(f"{'3 x 3' if r == 1 else '5 x 5'} "
                      + ", ".join(f"{t[f'RowTable/{side}/{z}/{r}'] / g('Copy'):.1f}"
                                  for z in (1, 2, 4, 8))
                      for r in (1, 2))
          + " times the copy")
    print(f"  inverted colours {g('Invert') / g('Copy'):.1f}x the copy; pixel mode's grid and "
          f"frame {t[f'Grid/{side}/40'] / g('Copy'):.1f}x at zoom 4, "
          f"{t[f'Grid/{side}/80'] / g('Copy'):.1f}x at zoom 8")
PY

cmake -S . -B build/bench-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DOCULANE_TESTS=OFF --no-warn-unused-cli >/dev/null
cmake --build build/bench-win64 --target frame_bench live_bench -j"$jobs" >/dev/null

# A fresh Wine prefix, and a virtual display when there is none: the benchmark's surfaces
# are made compatible with the screen.
work=$(mktemp -d /tmp/oculane-bench.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display_number=$(for n in $(seq 140 180); do [ -e "/tmp/.X$n-lock" ] || { echo "$n"; break; }; done)
  export DISPLAY=:$display_number
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  deadline=$((SECONDS + 30))
  until xdpyinfo >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || { echo "Timed out waiting for Xvfb" >&2; exit 1; }
    sleep 0.2
  done
fi
wineboot -i </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1
echo
wine build/bench-win64/bench/frame_bench.exe "$@" </dev/null | tr -d '\r'
echo
wine build/bench-win64/bench/live_bench.exe "$@" </dev/null | tr -d '\r'
