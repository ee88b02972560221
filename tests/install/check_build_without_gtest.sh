#!/bin/sh
# Checks that the kit configures and its programs build and run on a machine
# without GoogleTest: configures a second build tree of the same sources with
# GoogleTest (and Google Benchmark) hidden from CMake, builds only the
# programs and mkfusemap there, and runs them.
#   check_build_without_gtest.sh CMAKE SOURCE_DIR BUILD_DIR GENERATOR CXX BUILD_TYPE
#                                REFERENCE_FUSEDEC VERSION PROGRAM...
# REFERENCE_FUSEDEC is the fusedec of the main build, whose output on the
# shipped example the new one must reproduce byte for byte.
set -u

cmake=$1 source_dir=$2 build_dir=$3 generator=$4 cxx=$5 build_type=$6
reference_fusedec=$7 version=$8
shift 8

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

rm -rf "$build_dir"
if ! "$cmake" -S "$source_dir" -B "$build_dir" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
        >"$scratch/configure.log" 2>&1; then
    cat "$scratch/configure.log"
    echo "FAIL: the configure step without GoogleTest failed"
    exit 1
fi
# One line says that the tests are off, and no test is defined.
tests_off='-- GoogleTest not found: the tests are off (install libgtest-dev to build them)'
count=$(grep -cxF -- "$tests_off" "$scratch/configure.log")
[ "$count" -eq 1 ] || {
    fail "the configure step printed the line '$tests_off' $count times, expected once:"
    cat "$scratch/configure.log"
}
[ ! -e "$build_dir/CTestTestfile.cmake" ] || fail "tests were defined in $build_dir"

if ! "$cmake" --build "$build_dir" --parallel 4 --target "$@" mkfusemap >"$scratch/build.log" 2>&1; then
    cat "$scratch/build.log"
    echo "FAIL: building $* mkfusemap without GoogleTest failed"
    exit 1
fi

for program in "$@"; do
    built=$build_dir/bin/$program
    printf '%s (fusekit) %s\n' "$program" "$version" >"$scratch/expected"
    "$built" --version >"$scratch/out" 2>&1 || fail "$built --version ended with status $?"
    cmp -s "$scratch/out" "$scratch/expected" || {
        fail "$built --version printed:"
        cat "$scratch/out"
    }
done

# The quick start's run of the shipped example, beside the main build's.
example='--device=PAL16L8 -examples/decoder_pal16l8.h examples/decoder_pal16l8.jed'
(cd "$source_dir" && "$reference_fusedec" $example) >"$scratch/expected"
(cd "$source_dir" && "$build_dir/bin/fusedec" $example) >"$scratch/out"
status=$?
[ "$status" -eq 0 ] || fail "fusedec on the shipped example ended with status $status"
cmp -s "$scratch/out" "$scratch/expected" || {
    fail "fusedec built without GoogleTest decodes the shipped example differently:"
    diff "$scratch/expected" "$scratch/out"
}

# mkfusemap, the kit's own helper that the example's map is made with, rebuilds it
# from its equations.
"$build_dir/bin/mkfusemap" "$source_dir/examples/decoder.eqn" "$scratch/decoder.bin" ||
    fail "mkfusemap on the example's equations ended with status $?"
cmp -s "$scratch/decoder.bin" "$source_dir/examples/decoder.bin" ||
    fail "mkfusemap built without GoogleTest makes a map other than examples/decoder.bin"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
rm -rf "$build_dir"
echo "built and ran $* mkfusemap without GoogleTest"
