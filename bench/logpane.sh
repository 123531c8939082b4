#!/usr/bin/env bash
# Times the log pane: one append per queued entry against LogPaneFeeder.
#
#   bash bench/logpane.sh [--check] [BUILD_DIR] [N]     (defaults: build 50000)
#
# Runs vellora-bench-logpane BENCH_RUNS times (default 3) under a virtual X
# server when xvfb-run is installed, so that painting is paid for; otherwise on
# Qt's offscreen platform. Prints every run and the medians. Exits 0 whether or
# not the targets hold, unless --check is given (then 1 when a median misses);
# exits non-zero whenever a run fails or a pane's content is wrong.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/arguments.sh"
bench_arguments 50000 3 "$@"

exe="$build_dir/bin/vellora-bench-logpane"
[[ -x $exe ]] || { echo "logpane.sh: $exe is missing or not executable; build it first" >&2; exit 1; }

# xvfb-run's default screen is 8 bits deep; a desktop's is 24, and so is the
# cost of painting it.
if command -v xvfb-run >/dev/null; then
    launch=(env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24")
    where="xcb under xvfb-run"
else
    launch=(env QT_QPA_PLATFORM=offscreen)
    where="offscreen (xvfb-run not found: painting is not shown anywhere)"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "log pane, $n entries, $runs runs, platform $where"
for (( i = 1; i <= runs; ++i )); do
    echo
    echo "run $i of $runs"
    status=0
    "${launch[@]}" "$exe" --entries "$n" --mode both >"$work/run$i.txt" || status=$?
    cat "$work/run$i.txt"
    if (( status != 0 )); then
        echo "logpane.sh: run $i failed with status $status" >&2
        exit "$status"
    fi
done

status=0
python3 - "$work" "$runs" <<'PY' || status=$?
import re, statistics, sys

work, runs = sys.argv[1], int(sys.argv[2])
rows = {"plain": [], "feeder": []}
targets = {}
for i in range(1, runs + 1):
    for line in open(f"{work}/run{i}.txt", encoding="utf-8"):
        fields = line.split()
        if fields and fields[0] in rows and len(fields) == 7:
            rows[fields[0]].append((float(fields[2]), float(fields[3])))
        # The targets come from the program, so they live in one place only.
        m = re.match(r"feeder (shown within|max UI stall) .* target <= ([0-9.]+) ms", line)
        if m:
            targets[m.group(1)] = float(m.group(2))

if any(len(r) != runs for r in rows.values()) or len(targets) != 2:
    sys.exit("logpane.sh: could not read the runs' tables")

print()
print(f"medians of {runs} runs")
print(f"{'mode':8}{'shown within (ms)':>20}{'max UI stall (ms)':>19}")
medians = {}
for mode, r in rows.items():
    medians[mode] = (statistics.median(x[0] for x in r), statistics.median(x[1] for x in r))
    print(f"{mode:8}{medians[mode][0]:20.1f}{medians[mode][1]:19.1f}")

ok = True
for index, name in enumerate(("shown within", "max UI stall")):
    value, target = medians["feeder"][index], targets[name]
    holds = value <= target
    ok = ok and holds
    print(f"feeder {name}: median {value:.1f} ms, target <= {target:.0f} ms: {'holds' if holds else 'MISSED'}")
sys.exit(0 if ok else 3)
PY

bench_exit "$status"
