# The command line of the benchmark scripts, sourced by bench/run.sh and bench/logpane.sh:
#   SCRIPT [--check] [BUILD_DIR] [N]
# with BENCH_RUNS from the environment. A script's first comment block is its usage text.

bench_name=$(basename "$0")

bench_usage() {
    sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
}

# Sets `check` (1 with --check), `build_dir`, `n` and `runs`. Exits 0 after --help, 2 on a
# usage error.
#   bench_arguments DEFAULT_N DEFAULT_RUNS "$@"
bench_arguments() {
    local default_n=$1 default_runs=$2 arg
    local positional=()
    shift 2
    check=0
    for arg in "$@"; do
        case "$arg" in
            --check) check=1 ;;
            -h|--help) bench_usage; exit 0 ;;
            -*) echo "$bench_name: unknown option $arg" >&2; bench_usage >&2; exit 2 ;;
            *) positional+=("$arg") ;;
        esac
    done
    if (( ${#positional[@]} > 2 )); then bench_usage >&2; exit 2; fi
    build_dir=${positional[0]:-build}
    n=${positional[1]:-$default_n}
    runs=${BENCH_RUNS:-$default_runs}
    [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "$bench_name: N must be a positive integer, got '$n'" >&2; exit 2; }
    [[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "$bench_name: BENCH_RUNS must be a positive integer" >&2; exit 2; }
}

# Ends the script on the status of its summary: 3 means a target was missed, which fails only
# with --check; any other failure is the summary's own.
bench_exit() {
    case $1 in
        0) exit 0 ;;
        3) (( check )) && exit 1; exit 0 ;;
        *) echo "$bench_name: could not summarise the results" >&2; exit "$1" ;;
    esac
}
