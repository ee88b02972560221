#!/bin/sh
# Checks the kit as a user gets it from the install step and as a Debian
# package. One script with one step per test, so that the tests share one
# staged prefix and one package:
#   stage PREFIX CMAKE BUILD_DIR [CONFIG]  install the build into PREFIX
#   programs PREFIX VERSION PROGRAM...     the installed layout, and each
#                                          program's usage line, --help and
#                                          --version
#   man_pages PREFIX VERSION DATE PROGRAM...
#                                          groff reads every page without a
#                                          warning; each page's .TH line
#                                          shows the version and date, its
#                                          synopsis the usage line, and its
#                                          SEE ALSO the other pages
#   package DIR CPACK BUILD_DIR CONFIG VERSION REVISION MAINTAINER PROGRAM...
#                                          build the Debian package into DIR
#                                          and check what it holds
#   man_text PAGE_DIR TEXT_DIR PROGRAM...  each configured page in PAGE_DIR,
#                                          rendered, is the text of it in
#                                          TEXT_DIR (<program>.1.txt)
#   lintian DIR                            lintian finds no error and no
#                                          warning in the package in DIR
#   cleanup DIR                            remove DIR
# The man_pages and man_text steps exit 77 (skipped) when groff is not installed, the
# package step when dpkg-deb is not, the lintian step when lintian is not.
set -u

# The usage line of each program, byte for byte as it prints it, and the
# status with which it ends when it prints it for want of arguments.
usage_of() {
    case $1 in
        fusedec) echo 'Usage: fusedec [-<header>] <input> [<output>]' ;;
        addhead) echo 'Usage: addhead <code file>' ;;
        striphead) echo 'Usage: striphead <in file> <out file>' ;;
        jedconv) printf '%s\n' 'Usage: jedconv [--device=NAME] [-g] [--packed] <input> <output>' \
            '       jedconv --compare [--device=NAME] <a> [--device=NAME] <b>' ;;
        fuseasm) echo 'Usage: fuseasm --device=NAME [--packed] <equations> <output>' ;;
        *) return 1 ;;
    esac
}
# The forms of the command line that --help shows first, the usage line
# first; it goes on with what they mean.
help_forms_of() {
    case $1 in
        fusedec) printf '%s\n%s\n%s\n%s\n' "$(usage_of fusedec)" \
            '       fusedec --device=<name> [--verilog] [-<header>] <input> [<output>]' \
            '       fusedec --device=<name> --rom=<wiring> [--rom-low=<image>] [-<header>]' \
            '               <image> [<output>]' ;;
        *) usage_of "$1" ;;
    esac
}
bare_usage_status() {
    case $1 in
        addhead) echo 1 ;;
        jedconv | fuseasm) echo 2 ;;
        *) echo 0 ;;
    esac
}
# jedconv and fuseasm print the usage line for a wrong command line on
# standard error.
bare_usage_on_stderr() {
    [ "$1" = jedconv ] || [ "$1" = fuseasm ]
}

# The example designs installed with the documentation, in
# share/doc/fusekit/examples/.
example_files() {
    for name in README.md pal16l8_pins.h decoder.bin decoder_pal16l8_high.bin decoder_pal16l8_low.bin; do
        echo "$name"
    done
    for design in decoder counter decoder_pal16l8 stepper_pal16r8 glue_pal20l8 dram_pal22v10; do
        for extension in eqn h jed; do
            echo "$design.$extension"
        done
    done
}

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

# Runs program with the given arguments in an empty directory, standard
# output to $scratch/out, standard error to $scratch/err; sets status.
run_in_empty_dir() {
    program=$1
    shift
    run_dir=$scratch/run
    rm -rf "$run_dir"
    mkdir "$run_dir"
    (cd "$run_dir" && "$program" "$@" </dev/null >"$scratch/out" 2>"$scratch/err")
    status=$?
}

# After run_in_empty_dir: the status is the expected one, nothing went to
# standard error and no file was left in the directory.
check_quiet_end() {
    expected_status=$1 program=$2
    shift 2
    [ "$status" -eq "$expected_status" ] ||
        fail "$program $* ended with status $status, expected $expected_status"
    [ -s "$scratch/err" ] && {
        fail "$program $* wrote on standard error:"
        cat "$scratch/err"
    }
    [ -z "$(ls -A "$run_dir")" ] ||
        fail "$program $* left files in its working directory: $(ls -A "$run_dir")"
}

# Runs an installed program with the given arguments in an empty directory
# and compares its whole standard output and its status with what is
# expected.
check_run() {
    expected_line=$1 expected_status=$2 program=$3
    shift 3
    run_in_empty_dir "$program" "$@"
    printf '%s\n' "$expected_line" >"$scratch/expected"
    if ! cmp -s "$scratch/out" "$scratch/expected"; then
        fail "$program $* printed, in bytes:"
        od -c "$scratch/out"
        echo "expected:"
        od -c "$scratch/expected"
    fi
    check_quiet_end "$expected_status" "$program" "$@"
}

# As check_run, but the output need only begin with the expected lines and
# go on after them.
check_run_start() {
    expected_lines=$1 expected_status=$2 program=$3
    shift 3
    run_in_empty_dir "$program" "$@"
    printf '%s\n' "$expected_lines" >"$scratch/expected"
    head -n "$(wc -l <"$scratch/expected")" "$scratch/out" >"$scratch/start"
    if ! cmp -s "$scratch/start" "$scratch/expected" || cmp -s "$scratch/out" "$scratch/expected"; then
        fail "$program $* printed, in bytes:"
        od -c "$scratch/out"
        echo "expected it to begin with, and go on after:"
        od -c "$scratch/expected"
    fi
    check_quiet_end "$expected_status" "$program" "$@"
}

# Runs an installed program with no arguments in an empty directory and
# checks that it prints the usage line on standard error alone and ends with
# the expected status.
check_usage_on_stderr() {
    expected_line=$1 expected_status=$2 program=$3
    run_dir=$scratch/run
    rm -rf "$run_dir"
    mkdir "$run_dir"
    (cd "$run_dir" && "$program" </dev/null >"$scratch/out" 2>"$scratch/err")
    status=$?
    printf '%s\n' "$expected_line" >"$scratch/expected"
    cmp -s "$scratch/err" "$scratch/expected" || {
        fail "$program printed on standard error, in bytes:"
        od -c "$scratch/err"
    }
    [ -s "$scratch/out" ] && fail "$program wrote on standard output: $(cat "$scratch/out")"
    [ "$status" -eq "$expected_status" ] ||
        fail "$program ended with status $status, expected $expected_status"
    [ -z "$(ls -A "$run_dir")" ] ||
        fail "$program left files in its working directory: $(ls -A "$run_dir")"
}

programs() {
    prefix=$1 version=$2
    shift 2
    {
        for name in "$@"; do
            echo "bin/$name"
            echo "share/man/man1/$name.1"
        done
        for name in $(example_files); do
            echo "share/doc/fusekit/examples/$name"
        done
    } | LC_ALL=C sort >"$scratch/expected-files"
    (cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files"
    if ! cmp -s "$scratch/files" "$scratch/expected-files"; then
        fail "the installed files under $prefix differ from the expected list:"
        diff "$scratch/expected-files" "$scratch/files"
    fi
    for name in "$@"; do
        program=$prefix/bin/$name
        [ -x "$program" ] || { fail "$program is not executable"; continue; }
        usage=$(usage_of "$name") || { fail "no usage line is known for $name"; continue; }
        if bare_usage_on_stderr "$name"; then
            check_usage_on_stderr "$usage" "$(bare_usage_status "$name")" "$program"
        else
            check_run "$usage" "$(bare_usage_status "$name")" "$program"
        fi
        forms=$(help_forms_of "$name")
        check_run_start "$forms" 0 "$program" --help
        check_run "$name (fusekit) $version" 0 "$program" --version
    done
}

# Plain text of a page as a terminal shows it, without bold or underlining.
render() {
    sh "$(dirname "$0")/../../man/render_text.sh" "$1"
}

skip_without_groff() {
    if ! command -v groff >/dev/null 2>&1; then
        echo "SKIP: groff is not installed, so the manual pages are not checked" \
             "(Debian: apt-get install groff-base)"
        exit 77
    fi
}

# The rendered pages that readers of the repository see in the browser are
# those the sources give today.
man_text() {
    page_dir=$1 text_dir=$2
    shift 2
    skip_without_groff
    for name in "$@"; do
        render "$page_dir/$name.1" >"$scratch/page.txt" 2>/dev/null
        cmp -s "$scratch/page.txt" "$text_dir/$name.1.txt" || {
            fail "$text_dir/$name.1.txt is not $name(1) as its source gives it today:" \
                 "cmake --build <build> --target man_text writes it anew"
            diff -u "$text_dir/$name.1.txt" "$scratch/page.txt" | head -n 40
        }
    done
}

man_pages() {
    prefix=$1 version=$2 date=$3
    shift 3
    skip_without_groff
    for name in "$@"; do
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
        title=$(echo "$name" | tr a-z A-Z)
        expected_th=".TH $title 1 $date \"fusekit $version\" \"User Commands\""
        th=$(grep '^\.TH ' "$page")
        [ "$th" = "$expected_th" ] || fail "$page: the title line is '$th', expected '$expected_th'"

        usage=$(usage_of "$name") || { fail "no usage line is known for $name"; continue; }
        # The synopsis, as a terminal shows it: the forms --help shows (the
        # usage line without its "Usage: "), then the two options, each on a
        # line of its own.
        render "$page" >"$scratch/page.txt" 2>/dev/null
        sed -n '/^SYNOPSIS$/,/^[A-Z]/{/^ /s/^ *//p;}' "$scratch/page.txt" >"$scratch/synopsis"
        forms=$(help_forms_of "$name")
        { printf '%s\n' "${forms#Usage: }" | sed 's/^ *//'; printf '%s --help\n%s --version\n' "$name" "$name"; } \
            >"$scratch/expected"
        cmp -s "$scratch/synopsis" "$scratch/expected" || {
            fail "$page: the synopsis differs from the usage line and the two options:"
            diff "$scratch/expected" "$scratch/synopsis"
        }
        # Each line of the usage (jedconv's has one a form), on a line of its own.
        printf '%s\n' "$usage" | sed 's/^ *//' >"$scratch/usage"
        sed 's/^ *//' "$scratch/page.txt" >"$scratch/page_lines"
        while IFS= read -r line; do
            grep -qxF "$line" "$scratch/page_lines" ||
                fail "$page does not show the usage line '$line' on a line of its own"
        done <"$scratch/usage"
        # SEE ALSO names every other page of the kit.
        sed -n '/^SEE ALSO$/,/^[A-Z]/{/^ /p;}' "$scratch/page.txt" | tr ',' '\n' |
            sed 's/^ *//;s/ *$//' >"$scratch/see_also"
        for other in "$@"; do
            [ "$other" = "$name" ] && continue
            grep -qxF "$other(1)" "$scratch/see_also" ||
                fail "$page: SEE ALSO does not name $other(1)"
        done
    done
}

# Lists the package's entries as "mode owner path", one a line, sorted.
package_entries() {
    dpkg-deb -c "$1" | awk '{ print $1, $2, $NF }' | LC_ALL=C sort -k3
}

# True when the gzip file holds neither a file name nor a time stamp, as
# gzip -n writes it: the flag byte (3) is 0 and the four time bytes (4-7) too.
gzip_without_name_or_time() {
    [ "$(od -An -tx1 -j3 -N5 "$1" | tr -d ' \n')" = "0000000000" ]
}

package() {
    dir=$1 cpack=$2 build_dir=$3 config=$4 version=$5 revision=$6 maintainer=$7
    shift 7
    if ! command -v dpkg-deb >/dev/null 2>&1; then
        echo "SKIP: dpkg-deb is not installed, so the package is not checked (Debian: dpkg)"
        exit 77
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$dir" ${config:+-C "$config"} \
        >"$scratch/cpack.log" 2>&1 || {
        cat "$scratch/cpack.log"
        fail "cpack -G DEB failed"
        return
    }
    deb=$dir/fusekit_$version-${revision}_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || { fail "cpack did not write $deb:"; ls "$dir"; return; }

    # The whole list of entries, with their modes and owners.
    {
        for folder in / /bin/ /share/ /share/doc/ /share/doc/fusekit/ /share/doc/fusekit/examples/ \
            /share/lintian/ /share/lintian/overrides/ /share/man/ /share/man/man1/; do
            echo "drwxr-xr-x root/root ./usr$folder"
        done
        for name in $(example_files); do
            echo "-rw-r--r-- root/root ./usr/share/doc/fusekit/examples/$name"
        done
        echo "-rw-r--r-- root/root ./usr/share/doc/fusekit/changelog.Debian.gz"
        echo "-rw-r--r-- root/root ./usr/share/doc/fusekit/copyright"
        echo "-rw-r--r-- root/root ./usr/share/lintian/overrides/fusekit"
        for name in "$@"; do
            echo "-rwxr-xr-x root/root ./usr/bin/$name"
            echo "-rw-r--r-- root/root ./usr/share/man/man1/$name.1.gz"
        done
    } | LC_ALL=C sort -k3 >"$scratch/expected-entries"
    package_entries "$deb" >"$scratch/entries"
    echo "the package $deb holds:"
    cat "$scratch/entries"
    cmp -s "$scratch/entries" "$scratch/expected-entries" || {
        fail "the package's entries differ from the expected list:"
        diff "$scratch/expected-entries" "$scratch/entries"
    }

    for field in "Package fusekit" "Version $version-$revision" "Maintainer $maintainer" \
        "Section utils" "Priority optional"; do
        name=${field%% *} expected=${field#* }
        value=$(dpkg-deb -f "$deb" "$name")
        [ "$value" = "$expected" ] || fail "the package's $name is '$value', expected '$expected'"
    done

    unpacked=$scratch/unpacked
    dpkg-deb -x "$deb" "$unpacked" || { fail "dpkg-deb -x $deb"; return; }
    # Each page as the build made it, compressed without a name or time stamp.
    for name in "$@"; do
        packed=$unpacked/usr/share/man/man1/$name.1.gz
        gzip_without_name_or_time "$packed" || fail "$packed holds a file name or a time stamp"
        gzip -dc "$packed" | cmp -s - "$build_dir/man/$name.1" ||
            fail "$packed is not the page $build_dir/man/$name.1"
    done
    changelog=$unpacked/usr/share/doc/fusekit/changelog.Debian.gz
    gzip_without_name_or_time "$changelog" || fail "$changelog holds a file name or a time stamp"
    first=$(gzip -dc "$changelog" | head -n 1)
    [ "$first" = "fusekit ($version-$revision) unstable; urgency=medium" ] ||
        fail "the changelog begins with '$first'"
}

lintian_step() {
    dir=$1
    if ! command -v lintian >/dev/null 2>&1; then
        echo "SKIP: lintian is not installed, so the package is not checked (Debian: lintian)"
        exit 77
    fi
    set -- "$dir"/fusekit_*.deb
    [ -f "$1" ] || { fail "no package in $dir"; return; }
    # The Debian profile whatever the host's vendor; information tags are
    # shown but only errors and warnings fail. (--show-overrides is left out:
    # with it, lintian 2.116 fails on the overridden tags as well.)
    lintian --profile debian --fail-on error,warning --display-info "$1" \
        >"$scratch/lintian.log" 2>&1
    status=$?
    cat "$scratch/lintian.log"
    [ "$status" -eq 0 ] || fail "lintian ended with status $status"
    if grep -q '^[EW]: ' "$scratch/lintian.log"; then
        fail "lintian reports errors or warnings"
    fi
}

step=${1:-}
[ $# -ge 2 ] || { echo "usage: $0 stage|programs|man_pages|man_text|package|lintian|cleanup DIR ..."; exit 2; }
shift
case $step in
    stage) stage "$@" ;;
    programs) programs "$@" ;;
    man_pages) man_pages "$@" ;;
    man_text) man_text "$@" ;;
    package) package "$@" ;;
    lintian) lintian_step "$1" ;;
    cleanup) rm -rf "$1" ;;
    *) echo "unknown step $step"; exit 2 ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install $step: all checks passed"
