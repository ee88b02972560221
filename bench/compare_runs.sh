#!/usr/bin/env bash
# Times whole runs of fusedec side by side with a reference, in one run of
# this script, and prints each pair as a ratio:
#   - fusedec reading a generated register-map header (the benchmarks' own
#     generator) against GCC's preprocessor listing the same header's macros
#     (cpp -dM on the same file);
#   - fusedec on the shipped example with its header against fusedec on the
#     same fuse map without it;
#   - one conversion by jedconv, the shipped example's fuse map to a JEDEC
#     file, against a run of /bin/true (the cost of starting a program),
#     when bin/jedconv is built.
# The two commands of a pair run alternately, so a change in the machine's
# load falls on both; each time shown is the median of the repetitions.
#
# Usage: bench/compare_runs.sh [build-dir] [repetitions]
# The build directory (default: build) must hold bin/fusedec and
# bin/make_bench_header; a Release build times what users run:
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
#   ninja -C build fusedec make_bench_header
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-build}" && pwd)
repetitions=${2:-11}
fusedec=$build_dir/bin/fusedec
make_header=$build_dir/bin/make_bench_header

for tool in "$fusedec" "$make_header"; do
    if [[ ! -x $tool ]]; then
        echo "compare_runs.sh: $tool is missing; build the fusedec and make_bench_header targets" >&2
        exit 2
    fi
done
if ! command -v cpp >/dev/null; then
    echo "compare_runs.sh: cpp (GCC's preprocessor) is not installed" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/fusedec-runs-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/examples/decoder.h" "$source_dir/examples/decoder.bin" .

# Wall time of one run of the command, in microseconds; its output is dropped.
run_us() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# A header must read without a single message: fusedec ends each with a BEL.
check_quiet() {
    if "$fusedec" "-$1" decoder.bin | grep -q $'\a'; then
        echo "compare_runs.sh: fusedec reports messages on $1" >&2
        exit 1
    fi
}

# compare <label> <reference label> -- <fusedec command...> -- <reference command...>
compare() {
    local label=$1 other_label=$2
    shift 3
    local first=() second=()
    while [[ $1 != -- ]]; do first+=("$1"); shift; done
    shift
    second=("$@")
    local a_times=() b_times=()
    "${first[@]}" >/dev/null
    "${second[@]}" >/dev/null
    for ((i = 0; i < repetitions; ++i)); do
        a_times+=("$(run_us "${first[@]}")")
        b_times+=("$(run_us "${second[@]}")")
    done
    local a b
    a=$(printf '%s\n' "${a_times[@]}" | median)
    b=$(printf '%s\n' "${b_times[@]}" | median)
    awk -v l="$label" -v o="$other_label" -v a="$a" -v b="$b" \
        'BEGIN { printf "| %-38s | %10.2f | %-26s | %10.2f | %6.2f |\n", l, a / 1000, o, b / 1000, a / b }'
}

echo "Whole runs, median of $repetitions each, times in ms; ratio = run / reference"
echo
printf '| %-38s | %10s | %-26s | %10s | %6s |\n' "run" "ms" "reference" "ms" "ratio"
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..40})" "$(printf -- '-%.0s' {1..12})" \
    "$(printf -- '-%.0s' {1..28})" "$(printf -- '-%.0s' {1..12})" "$(printf -- '-%.0s' {1..8})"

for case in random:1000 random:10000 random:100000 ascending:1000 ascending:10000; do
    order=${case%%:*}
    count=${case##*:}
    header=${order}_${count}.h
    "$make_header" "$order" "$count" "$header"
    check_quiet "$header"
    compare "fusedec -$header decoder.bin" "cpp -dM $header" -- \
        "$fusedec" "-$header" decoder.bin -- cpp -dM "$header"
done

check_quiet decoder.h
compare "fusedec -decoder.h decoder.bin" "fusedec decoder.bin" -- \
    "$fusedec" -decoder.h decoder.bin -- "$fusedec" decoder.bin

jedconv=$build_dir/bin/jedconv
if [[ -x $jedconv ]]; then
    compare "jedconv decoder.bin decoder.jed" "/bin/true" -- \
        "$jedconv" decoder.bin decoder.jed -- /bin/true
fi
