#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time on a copy of its corpus and fails on any finding.
#
#   bash fuzz/run.sh [BUILD_DIR] [SECONDS_PER_TARGET]     (defaults: build-fuzz 60)
#
# A finding leaves its input in BUILD_DIR/fuzz-findings/; turn it into a regression test (copy it
# into fuzz/corpus/TARGET/) before fixing it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=$(cd "${1:-build-fuzz}" && pwd)
seconds=${2:-60}
findings="$build_dir/fuzz-findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A max_len=([draft]=16384 [content]=4096 [markup]=4096 [index]=4096)
declare -A dict=([draft]=json.dict [content]=json.dict [markup]=markup.dict [index]=json.dict)

# The contents of the real drafts lent beside the project (VELLORA_REALWORLD overrides where) seed
# the two content targets; they are read from there on each run, never kept in the corpus.
real_drafts=${VELLORA_REALWORLD:-$here/../../shared/realworld}
declare -A seeds=()
if [ -d "$real_drafts" ]; then
    count=$(/usr/bin/python3 "$here/seeds.py" "$real_drafts" "$work/real-contents")
    echo "fuzz: $count contents of the real drafts as seeds"
    seeds=([content]="$work/real-contents" [markup]="$work/real-contents")
else
    echo "fuzz: no real drafts at $real_drafts, the corpus alone as seeds"
fi

total=0
for target in draft content markup index; do
    mkdir -p "$work/$target"
    log="$work/$target.log"
    status=0
    "$build_dir/bin/vellora-fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -max_len="${max_len[$target]}" -dict="$here/${dict[$target]}" -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$work/$target" "$here/corpus/$target" ${seeds[$target]:+"${seeds[$target]}"} \
        >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ${runs:-?} executions in ${seconds} s, exit status $status"
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log"
        echo "fuzz $target: finding kept in $findings" >&2
        exit 1
    fi
    total=$((total + ${runs:-0}))
done
echo "fuzz: $total executions, no finding"
