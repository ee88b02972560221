#!/usr/bin/env bash
# Times whole runs of fusedec side by side with a reference, in one sitting,
# and prints each pair as a ratio against its goal:
#   - fusedec reading a generated header (the benchmarks' own generator) and
#     decoding the shipped fuse map, against GCC's preprocessor listing the
#     same header's macros (cpp -dM on the same file), for every order in
#     which headers define names and use them, at 10,000 and 100,000
#     definitions; the peak memory of fusedec must stay below cpp's;
#   - fusedec on the shipped pin header against a minimal C program that only
#     reads the header's lines (bench/read_lines.c, built here with cc): the
#     floor that starting a process and reading a small file set;
#   - growth: fusedec on 100,000 definitions against fusedec on 10,000 of the
#     same kind;
#   - fusedec on the shipped example with its header against fusedec on the
#     same fuse map without it;
#   - one jedconv conversion (the shipped fuse map to a JEDEC file) against a
#     run of /bin/true, the cost of starting a program, when bin/jedconv is
#     built.
# The two commands of a pair run alternately, so a change in the machine's
# load falls on both; the ratio shown is the median of the pairs' ratios and
# each time the median of its runs. Peak memory (maximum resident set, one
# run of each under /usr/bin/time) is shown where GNU time is installed.
#
# Usage: bench/compare_runs.sh [build-dir] [repetitions] [kind...]
# The build directory (default: build) must hold bin/fusedec and
# bin/make_bench_header; a Release build times what users run:
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
#   ninja -C build fusedec make_bench_header
# Kinds after the repetitions limit the header rows to those kinds (see
# make_bench_header for their names); the pin header's row always runs.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-build}" && pwd)
repetitions=${2:-11}
shift $(( $# < 2 ? $# : 2 ))
kinds=("$@")
if [[ ${#kinds[@]} -eq 0 ]]; then
    kinds=(random ascending descending blocks interleaved chain short-chain short-chain-descending
           short-chain-random ifdefs uses)
fi
fusedec=$build_dir/bin/fusedec
make_header=$build_dir/bin/make_bench_header

for tool in "$fusedec" "$make_header"; do
    if [[ ! -x $tool ]]; then
        echo "compare_runs.sh: $tool is missing; build the fusedec and make_bench_header targets" >&2
        exit 2
    fi
done
for tool in cpp cc; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare_runs.sh: $tool (GCC's preprocessor and C compiler) is not installed" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/fusedec-runs-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$source_dir/examples/decoder.h" "$source_dir/examples/decoder.bin" .
cc -O2 -o read_lines "$source_dir/bench/read_lines.c"

# Wall time of one run of the command, in microseconds; its output is dropped.
run_us() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Peak resident memory of one run in KB, or "-" without GNU time.
peak_kb() {
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
    else
        echo -
    fi
}

# A header must read without a single message: fusedec ends each with a BEL.
check_quiet() {
    if "$fusedec" "-$1" decoder.bin | grep -q $'\a'; then
        echo "compare_runs.sh: fusedec reports messages on $1" >&2
        exit 1
    fi
}

# make_input <kind> <count>: writes the generated header, checked, and names it.
make_input() {
    local header=$1_$2.h
    if [[ ! -f $header ]]; then
        "$make_header" "$1" "$2" "$header"
        check_quiet "$header"
    fi
    echo "$header"
}

# compare <label> <reference label> <goal> <memory goal> -- <command...> -- <reference command...>
# The memory goal is "below" when fusedec's peak must stay below the
# reference's, else "-".
compare() {
    local label=$1 other_label=$2 goal=$3 memory_goal=$4
    shift 5
    local first=() second=()
    while [[ $1 != -- ]]; do first+=("$1"); shift; done
    shift
    second=("$@")
    local a_times=() b_times=() ratios=()
    "${first[@]}" >/dev/null
    "${second[@]}" >/dev/null
    for ((i = 0; i < repetitions; ++i)); do
        local a b
        a=$(run_us "${first[@]}")
        b=$(run_us "${second[@]}")
        a_times+=("$a")
        b_times+=("$b")
        ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
    done
    local a b r a_kb b_kb
    a=$(printf '%s\n' "${a_times[@]}" | median)
    b=$(printf '%s\n' "${b_times[@]}" | median)
    r=$(printf '%s\n' "${ratios[@]}" | median)
    a_kb=$(peak_kb "${first[@]}")
    b_kb=$(peak_kb "${second[@]}")
    awk -v l="$label" -v o="$other_label" -v a="$a" -v b="$b" -v r="$r" -v g="$goal" -v ak="$a_kb" -v bk="$b_kb" \
        -v m="$memory_goal" \
        'BEGIN { memory = (m == "-" || ak == "-") ? "" : (ak + 0 < bk + 0 ? "met" : "NOT")
                 printf "| %-44s | %9.2f | %-28s | %9.2f | %6.2f | %8s | %-3s | %8s | %8s | %-3s |\n",
                 l, a / 1000, o, b / 1000, r, g == "-" ? "-" : "<= " g, g == "-" ? "" : (r <= g ? "met" : "NOT"),
                 ak, bk, memory }'
}

header_row() {
    printf '| %-44s | %9s | %-28s | %9s | %6s | %8s | %-3s | %8s | %8s | %-3s |\n' \
        "$1" "ms" "$2" "ms" "ratio" "goal" "" "peak KB" "ref KB" "mem"
    printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..11})" \
        "$(printf -- '-%.0s' {1..30})" "$(printf -- '-%.0s' {1..11})" "$(printf -- '-%.0s' {1..8})" \
        "$(printf -- '-%.0s' {1..10})" "$(printf -- '-%.0s' {1..5})" "$(printf -- '-%.0s' {1..10})" \
        "$(printf -- '-%.0s' {1..10})" "$(printf -- '-%.0s' {1..5})"
}

echo "Whole runs, $repetitions pairs each, times in ms (medians); ratio = median of the pairs' ratios"
echo
header_row "fusedec run (with decoder.bin)" "reference"

# Every kind at 10,000 and 100,000 definitions, against cpp -dM.
for kind in "${kinds[@]}"; do
    for count in 10000 100000; do
        header=$(make_input "$kind" "$count")
        compare "fusedec -$header decoder.bin" "cpp -dM $header" 0.6 below -- \
            "$fusedec" "-$header" decoder.bin -- cpp -dM "$header"
    done
done

check_quiet decoder.h
compare "fusedec -decoder.h decoder.bin" "read_lines decoder.h" 1.2 - -- \
    "$fusedec" -decoder.h decoder.bin -- ./read_lines decoder.h

echo
echo "Growth: 100,000 definitions against 10,000 of the same kind"
echo
header_row "fusedec run (with decoder.bin)" "reference"
for kind in "${kinds[@]}"; do
    large=$(make_input "$kind" 100000)
    small=$(make_input "$kind" 10000)
    compare "fusedec -$large decoder.bin" "fusedec -$small" 12 - -- \
        "$fusedec" "-$large" decoder.bin -- "$fusedec" "-$small" decoder.bin
done

echo
echo "The shipped example with its header and without"
echo
header_row "fusedec run" "reference"
compare "fusedec -decoder.h decoder.bin" "fusedec decoder.bin" - - -- \
    "$fusedec" -decoder.h decoder.bin -- "$fusedec" decoder.bin

jedconv=$build_dir/bin/jedconv
if [[ -x $jedconv ]]; then
    echo
    echo "One jedconv conversion against a program that does nothing"
    echo
    header_row "jedconv run" "reference"
    compare "jedconv decoder.bin decoder.jed" "/bin/true" - - -- \
        "$jedconv" decoder.bin decoder.jed -- /bin/true
fi
