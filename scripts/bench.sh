#!/usr/bin/env bash
# Builds the native release benchmark of the smoothing routines, runs it and prints the
# ratios against the plain copy and the literal 25-tap definition.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DOCULANE_TESTS=OFF >/dev/null
cmake --build build/bench --target smoothing_bench -j"$(nproc)" >/dev/null
build/bench/bench/smoothing_bench --benchmark_min_time=0.5 --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_out=build/bench/result.json \
  --benchmark_out_format=json
python3 - build/bench/result.json <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
t = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
for side in (200, 500):
    g = lambda name: t[f"{name}/{side}"]
    print(f"{side} x {side}: SmoothComplex is {g('ComplexReference') / g('SmoothComplex'):.1f}x faster "
          f"than the 25-tap reference and costs {g('SmoothComplex') / g('Copy'):.1f}x the copy; "
          f"SmoothSimple costs {g('SmoothSimple') / g('Copy'):.1f}x the copy "
          f"({g('SimpleReference') / g('SmoothSimple'):.1f}x faster than its reference)")
PY
