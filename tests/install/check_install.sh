#!/bin/sh
# Checks the kit as a user gets it from the install step. One script with one
# step per test, so that the tests share one staged prefix:
#   stage PREFIX CMAKE BUILD_DIR [CONFIG]  install the build into PREFIX
#   programs PREFIX                        the installed layout, and each
#                                          program's usage line and status
#   man_pages PREFIX                       groff reads every page without a
#                                          warning; each page's synopsis is
#                                          the program's usage line
#   cleanup PREFIX                         remove PREFIX
# The man_pages step exits 77 (skipped) when groff is not installed.
set -u

# The usage lines, byte for byte, as the programs print them.
usage_fusedec='Usage: fusedec [-<header>] <input> [<output>]'
usage_addhead='Usage: addhead <code file>'
usage_striphead='Usage: striphead <in file> <out file>'

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

stage() {
    prefix=$1 cmake=$2 build_dir=$3 config=${4:-}
    rm -rf "$prefix"
    if [ -n "$config" ]; then
        "$cmake" --install "$build_dir" --prefix "$prefix" --config "$config"
    else
        "$cmake" --install "$build_dir" --prefix "$prefix"
    fi || fail "cmake --install into $prefix"
}

# Runs an installed program with no arguments in an empty directory and
# compares its whole standard output and its status with what is expected.
check_usage() {
    program=$1 expected_line=$2 expected_status=$3
    run_dir=$scratch/run-$(basename "$program")
    mkdir "$run_dir"
    (cd "$run_dir" && "$program" </dev/null >"$scratch/out" 2>"$scratch/err")
    status=$?
    printf '%s\n' "$expected_line" >"$scratch/expected"
    if ! cmp -s "$scratch/out" "$scratch/expected"; then
        fail "$program printed, in bytes:"
        od -c "$scratch/out"
        echo "expected:"
        od -c "$scratch/expected"
    fi
    [ "$status" -eq "$expected_status" ] ||
        fail "$program ended with status $status, expected $expected_status"
    [ -s "$scratch/err" ] && {
        fail "$program wrote on standard error:"
        cat "$scratch/err"
    }
    [ -z "$(ls -A "$run_dir")" ] ||
        fail "$program left files in its working directory: $(ls -A "$run_dir")"
}

programs() {
    prefix=$1
    printf '%s\n' bin/addhead bin/fusedec bin/striphead \
        share/man/man1/addhead.1 share/man/man1/fusedec.1 share/man/man1/striphead.1 \
        >"$scratch/expected-files"
    (cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files"
    if ! cmp -s "$scratch/files" "$scratch/expected-files"; then
        fail "the installed files under $prefix differ from the expected list:"
        diff "$scratch/expected-files" "$scratch/files"
    fi
    for name in fusedec addhead striphead; do
        [ -x "$prefix/bin/$name" ] || fail "$prefix/bin/$name is not executable"
    done
    check_usage "$prefix/bin/fusedec" "$usage_fusedec" 0
    check_usage "$prefix/bin/addhead" "$usage_addhead" 1
    check_usage "$prefix/bin/striphead" "$usage_striphead" 0
}

# Plain text of a page as a terminal shows it, without bold or underlining.
render() {
    groff -man -Tascii -P-c -P-b -P-u -P-o "$1"
}

man_pages() {
    prefix=$1
    if ! command -v groff >/dev/null 2>&1; then
        echo "SKIP: groff is not installed, so the manual pages are not checked" \
             "(Debian: apt-get install groff-base)"
        exit 77
    fi
    for name in fusedec addhead striphead; do
        page=$prefix/share/man/man1/$name.1
        [ -f "$page" ] || { fail "$page is not installed"; continue; }
        # Warnings of every kind, for the printer and the terminal devices.
        for device in ps utf8; do
            groff -man -ww -z -T"$device" "$page" >"$scratch/warnings" 2>&1
            status=$?
            if [ "$status" -ne 0 ] || [ -s "$scratch/warnings" ]; then
                fail "groff -man -ww -z -T$device $page (status $status):"
                cat "$scratch/warnings"
            fi
        done
        eval "usage=\$usage_$name"
        render "$page" >"$scratch/page.txt" 2>/dev/null
        synopsis=$(sed -n '/^SYNOPSIS$/{n;s/^ *//;p;q;}' "$scratch/page.txt")
        [ "Usage: $synopsis" = "$usage" ] ||
            fail "$page: synopsis '$synopsis' does not match the usage line '$usage'"
        sed 's/^ *//' "$scratch/page.txt" | grep -qxF "$usage" ||
            fail "$page does not show the usage line '$usage' on a line of its own"
    done
}

step=${1:-}
[ $# -ge 2 ] || { echo "usage: $0 stage|programs|man_pages|cleanup PREFIX ..."; exit 2; }
shift
case $step in
    stage) stage "$@" ;;
    programs) programs "$1" ;;
    man_pages) man_pages "$1" ;;
    cleanup) rm -rf "$1" ;;
    *) echo "unknown step $step"; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install $step: all checks passed"
