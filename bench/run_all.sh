#!/bin/sh
# Builds the Release tree, runs the goals benchmark (each row beside its floor, three repetitions,
# medians) and the peak-memory measurement, and prints every row with its floor and the ratio.
# usage: bench/run_all.sh [BUILD_DIR]   (default build-release; extra benchmark flags in
# GOALS_BENCH_FLAGS, e.g. GOALS_BENCH_FLAGS=--benchmark_filter=Sort)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-release}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j8 --target goals_bench stablora generate_sample > /dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
echo "nproc: $(nproc)"
QT_QPA_PLATFORM=offscreen "$build/bench/goals_bench" --benchmark_repetitions=3 \
  --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_out="$json" --benchmark_out_format=json ${GOALS_BENCH_FLAGS:-} > /dev/null 2>&1
python3 - "$json" <<'PY'
import json, sys

medians = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median" or b.get("error_occurred"):
        continue
    name = b["run_name"].replace("/real_time", "")
    name = "/".join(p for p in name.split("/") if not p.startswith("iterations:"))
    medians[name] = b["real_time"]  # milliseconds

# Each row: its benchmark, its floor(s) and the goal as the issue states it.
rows = [
    ("open the search window (double click), painted", "SearchWindowOpenPainted", ["Floor_QtWindow"], "<= 16.7 ms"),
    ("register a foal with an effect, painted", "RegisterFoalWithEffect", ["Floor_SafeReplace_Register"], "<= 16.7 ms"),
    ("  the same with the list sorted by 名前", "RegisterFoalWithEffectNameSorted", ["Floor_SafeReplace_Register"], "<= 16.7 ms"),
    ("update a user stallion with a source row, painted", "UpdateUserStallionWithSource", ["Floor_SafeReplace_Update"], "<= 16.7 ms"),
    ("sort by 名前 / 系統, painted", "SortNameLinePainted", ["Floor_QtWindow"], "<= 8 ms"),
    ("choose a horse, every condition ticked, painted", "ChooseWithEveryConditionPainted", ["Floor_QtWindow"], "<= 8 ms"),
    ("start-up to the first picture, whole program", "StartUpProcessToPaint", ["Floor_QtWindowProcess"], "<= 2x (1024), 3.5x (9999)"),
    ("  in the process (files to painted window)", "StartUpToFirstPaint", ["Floor_ReadIconv", "Floor_SplitDecode"], ""),
    ("store start-up (files to tables)", "StoreStartUp", ["Floor_ReadIconv", "Floor_SplitDecode"], ""),
    ("stablora --evaluate, whole process", "CommandLineEvaluate", ["Floor_IconvProcess"], "<= 2.5x (1024), 2x (9999)"),
    ("save of the stallion overlay (bytes changed)", "SaveStallionOverlay", ["Floor_SafeReplace_Save"], "<= 1.5x"),
    ("  the same, bytes already on disk (skipped)", "SaveStallionOverlayUnchanged", ["Floor_SafeReplace_Save"], ""),
]

def find(name, size):
    for key in (f"BM_{name}/rows:{size}", f"BM_{name}"):
        if key in medians:
            return medians[key]
    return None

print(f"{'row':52} {'rows':>5} {'ms':>9}  {'floor':28} {'floor ms':>9} {'ratio':>7}  goal")
for label, bench, floors, goal in rows:
    for size in (1024, 9999):
        t = find(bench, size)
        for i, floor in enumerate(floors):
            f = find(floor, size)
            shown = f"{t:9.2f}" if t is not None else "  missing"
            ratio = f"{t / f:6.2f}x" if t is not None and f else "      -"
            fshown = f"{f:9.2f}" if f is not None else "  missing"
            print(f"{label if i == 0 else '':52} {size:>5} {shown if i == 0 else '':>9}  {floor:28} {fshown} {ratio}  {goal if i == 0 else ''}")
PY
"$here/bench/peak_memory.sh" "$build"
