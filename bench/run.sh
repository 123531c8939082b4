#!/usr/bin/env bash
# Times vellora-cli against a parse-only baseline on a large generated draft.
#
#   bash bench/run.sh [--check] [BUILD_DIR] [N]     (defaults: build 100000)
#
# Environment: VELLORA_CLI overrides the exporter binary, BENCH_RUNS the number
# of timed runs (default 5). Exits 0 whether or not the targets hold, unless
# --check is given; exits non-zero whenever something fails to run.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/arguments.sh"
bench_arguments 100000 5 "$@"

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
given_build_dir=$build_dir
build_dir=$(cd "$build_dir" 2>/dev/null && pwd) \
    || { echo "run.sh: build folder '$given_build_dir' not found; build first" >&2; exit 1; }
baseline="$build_dir/bin/vellora-bench-baseline"
cli=${VELLORA_CLI:-"$build_dir/bin/vellora-cli"}
for exe in "$baseline" "$cli"; do
    [[ -x $exe ]] || { echo "run.sh: $exe is missing or not executable" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "run.sh: hyperfine not found" >&2; exit 1; }
have_time=0
if [[ -x /usr/bin/time ]]; then
    have_time=1
else
    echo "run.sh: /usr/bin/time not found (Debian package 'time'); peak memory will not be measured" >&2
fi

# Generating 100k subtitles takes a few seconds; keep the draft between runs
# and only rebuild it when the generator has changed since.
draft="$build_dir/bench-data/$n"
if [[ ! -f $draft/draft_content.json || $bench_dir/gen_draft.py -nt $draft/draft_content.json ]]; then
    echo "Generating a draft with $n subtitles in $draft ..." >&2
    python3 "$bench_dir/gen_draft.py" "$draft" --subtitles "$n"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
ass_out="$work/ass"
json_out="$work/json"
compat_out="$work/compat"
mkdir -p "$out" "$ass_out" "$json_out" "$compat_out"

# hyperfine -N splits commands itself, shell-style, so single quotes protect
# paths with spaces without paying for a shell in every timed run.
quote() { local s=${1//\'/\'\\\'\'}; printf "'%s'" "$s"; }

hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    -n baseline "$(quote "$baseline") $(quote "$draft")" \
    -n exporter "$(quote "$cli") $(quote "$draft") -o $(quote "$out")" \
    -n compat "$(quote "$cli") --compat $(quote "$draft") -o $(quote "$compat_out")" \
    -n ass "$(quote "$cli") --format ass $(quote "$draft") -o $(quote "$ass_out")" \
    -n json "$(quote "$cli") --format json $(quote "$draft") -o $(quote "$json_out")"

# Peak memory needs its own run of each: hyperfine does not report it.
peak_rss() {  # prints KiB, or nothing when it cannot be measured
    (( have_time )) || return 0
    /usr/bin/time -v -o "$work/rss.txt" "$@" >/dev/null
    sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): *//p' "$work/rss.txt"
}
rss_baseline=$(peak_rss "$baseline" "$draft")
rss_exporter=$(peak_rss "$cli" "$draft" -o "$out")
rss_compat=$(peak_rss "$cli" --compat "$draft" -o "$compat_out")
rss_ass=$(peak_rss "$cli" --format ass "$draft" -o "$ass_out")
rss_json=$(peak_rss "$cli" --format json "$draft" -o "$json_out")

outputs=present
for f in 字幕.srt 文本.txt; do
    [[ -s $out/$f ]] || outputs=missing
done
[[ -s $compat_out/字幕.srt ]] || outputs=missing
[[ -s $ass_out/字幕.ass ]] || outputs=missing
[[ -s $json_out/字幕.json ]] || outputs=missing

status=0
python3 - "$work/times.json" "$draft/draft_content.json" "$n" \
    "$rss_baseline" "$rss_exporter" "$outputs" "$rss_ass" "$rss_json" "$rss_compat" <<'PY' || status=$?
import json, os, sys

times, draft, n, rss_base, rss_exp, outputs, rss_ass, rss_json, rss_compat = sys.argv[1:]
results = {r["command"]: r for r in json.load(open(times))["results"]}
size = os.path.getsize(draft)
MB = 1e6

def rss(kib):
    return int(kib) * 1024 if kib else None

rows = [("baseline", results["baseline"], rss(rss_base)),
        ("exporter", results["exporter"], rss(rss_exp)),
        # Reading by links, as --bilingual, --track and the styled formats read.
        ("compat", results["compat"], rss(rss_compat)),
        # The styled export, for comparison with the exporter's SRT and text files (no target).
        ("ass", results["ass"], rss(rss_ass)),
        # Every word timed and written: against the exporter's SRT and text files.
        ("json", results["json"], rss(rss_json))]

print()
print(f"draft: {size / MB:.1f} MB, {n} subtitles")
print(f"{'':10}{'mean wall':>12}{'stddev':>10}{'peak RSS':>12}{'RSS/file':>10}")
for name, r, peak in rows:
    mem = f"{peak / MB:9.1f} MB{peak / size:9.2f}x" if peak else f"{'n/a':>12}{'n/a':>10}"
    print(f"{name:10}{r['mean']:10.3f} s{r['stddev']:8.3f} s{mem}")

ratio = results["exporter"]["mean"] / results["baseline"]["mean"]
mem_ratio = rows[1][2] / size if rows[1][2] else None

def verdict(ok):
    return "holds" if ok else "MISSED"

print()
print(f"wall time exporter/baseline: {ratio:.2f}x  (target <= 2.0)  {verdict(ratio <= 2.0)}")
if mem_ratio is None:
    print("exporter peak RSS / file size: not measured  (target <= 4.0)  MISSED")
else:
    print(f"exporter peak RSS / file size: {mem_ratio:.2f}x  (target <= 4.0)  "
          f"{verdict(mem_ratio <= 4.0)}")
# As close to the parse as it can get: each export against the baseline, in the same run.
limits = {"exporter": 1.2, "compat": 1.3, "ass": 1.4}
near = True
for name, peak in (("exporter", rows[1][2]), ("compat", rows[2][2]), ("ass", rows[3][2])):
    r = results[name]["mean"] / results["baseline"]["mean"]
    near = near and r <= limits[name]
    print(f"{name} / baseline wall time: {r:.2f}x  (target <= {limits[name]})  {verdict(r <= limits[name])}"
          + (f", peak RSS {peak / rows[0][2]:.2f}x" if peak and rows[0][2] else ""))
peak_ratio = rows[1][2] / rows[0][2] if rows[1][2] and rows[0][2] else None
print("exporter / baseline peak RSS: "
      + (f"{peak_ratio:.2f}x  (target <= 1.05)  {verdict(peak_ratio <= 1.05)}" if peak_ratio else "not measured"))
near = near and peak_ratio is not None and peak_ratio <= 1.05
json_ratio = results["json"]["mean"] / results["exporter"]["mean"]
print(f"json export / exporter wall time: {json_ratio:.2f}x  (target <= 1.2)  {verdict(json_ratio <= 1.2)}")
print(f"exporter outputs 字幕.srt and 文本.txt, --compat's 字幕.srt, 字幕.ass and 字幕.json: {outputs}")

ok = (ratio <= 2.0 and mem_ratio is not None and mem_ratio <= 4.0 and json_ratio <= 1.2 and near
      and outputs == "present")
sys.exit(0 if ok else 3)
PY

bench_exit "$status"
