#!/usr/bin/env bash
# Times the Windows build of vellora-cli under wine against the same parse-only baseline built
# for Windows, on the draft bench/run.sh generates, and beside them the Linux exporter.
#
#   bash bench/wine.sh [BUILD_WINDOWS_DIR] [N]     (defaults: build-windows 100000)
#
# Needs a finished `bash scripts/dev.sh windows` (its programs and wine prefix) and a Linux
# release build in `build` (for the Linux row and the generated draft). BENCH_RUNS sets the
# number of timed runs (default 5). Reports only; no target is judged here.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/arguments.sh"
bench_arguments 100000 5 "$@"

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The folder argument defaults to `build`; here it names the Windows build.
[[ $build_dir == build ]] && build_dir=build-windows
windows_dir=$(cd "$build_dir" 2>/dev/null && pwd) \
    || { echo "wine.sh: Windows build folder not found; run 'bash scripts/dev.sh windows' first" >&2; exit 1; }
linux_cli=$bench_dir/../build/bin/vellora-cli
for exe in "$windows_dir/bin/vellora-cli.exe" "$windows_dir/bin/vellora-bench-baseline.exe" "$linux_cli"; do
    [[ -f $exe ]] || { echo "wine.sh: $exe is missing; build first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "wine.sh: hyperfine not found" >&2; exit 1; }
command -v wine >/dev/null || { echo "wine.sh: wine not found" >&2; exit 1; }

draft=$bench_dir/../build/bench-data/$n
if [[ ! -f $draft/draft_content.json || $bench_dir/gen_draft.py -nt $draft/draft_content.json ]]; then
    echo "Generating a draft with $n subtitles in $draft ..." >&2
    python3 "$bench_dir/gen_draft.py" "$draft" --subtitles "$n"
fi
draft=$(cd "$draft" && pwd)

# The prefix the Windows tests ran in. wine's own start-up is in every run: the baseline on an
# empty draft measures it, and it is subtracted from the others.
export WINEPREFIX=$windows_dir/wineprefix
export WINEDEBUG=-all
[[ -d $WINEPREFIX ]] || { echo "wine.sh: no wine prefix in $windows_dir" >&2; exit 1; }
wineserver -p 60 # one server for every run, so that none pays for starting it

work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
mkdir -p "$work/windows" "$work/linux" "$work/empty"
echo '{}' >"$work/empty/draft_content.json"
quote() { local s=${1//\'/\'\\\'\'}; printf "'%s'" "$s"; }

hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/times.json" \
    -n "wine start" "wine $(quote "$windows_dir/bin/vellora-bench-baseline.exe") $(quote "$work/empty")" \
    -n "baseline (Windows)" "wine $(quote "$windows_dir/bin/vellora-bench-baseline.exe") $(quote "$draft")" \
    -n "exporter (Windows)" "wine $(quote "$windows_dir/bin/vellora-cli.exe") $(quote "$draft") -o $(quote "$work/windows")" \
    -n "exporter (Linux)" "$(quote "$linux_cli") $(quote "$draft") -o $(quote "$work/linux")" >/dev/null

# The same subtitles, with the line ends of each platform.
cmp -s <(tr -d '\r' <"$work/windows/字幕.srt") "$work/linux/字幕.srt" \
    || { echo "wine.sh: the Windows and Linux exporters wrote different 字幕.srt" >&2; exit 1; }

python3 - "$work/times.json" "$n" <<'PY'
import json, sys

results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
start = results["wine start"]
print(f"\n{sys.argv[2]} subtitles; wine's own start: {start:.3f} s (subtracted below)")
base = results["baseline (Windows)"] - start
windows = results["exporter (Windows)"] - start
print(f"baseline (Windows)  {base:7.3f} s")
print(f"exporter (Windows)  {windows:7.3f} s  {windows / base:.2f}x the Windows baseline")
print(f"exporter (Linux)    {results['exporter (Linux)']:7.3f} s  "
      f"(the Windows exporter takes {windows / results['exporter (Linux)']:.2f}x)")
PY
