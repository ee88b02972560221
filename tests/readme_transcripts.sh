#!/bin/sh
# Runs the transcripts of README.md as a reader would, and checks that each
# command prints what the README shows. A transcript is a code block without
# a language ("```" alone): each line that begins with "$ " is a command, run
# by sh from a scratch copy of the top of the tree whose build/bin is the
# build's; the lines after it, up to the next command or the block's end,
# are what it prints on standard output and standard error together. A line
# "..." ends what is shown: the output must begin with the lines before it.
# Without one the output must be exactly the lines shown. Every command must
# end with status 0.
#   readme_transcripts.sh README SOURCE_DIR BIN_DIR
set -u
readme=$1 source_dir=$2 bin_dir=$3

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
work=$scratch/tree
mkdir -p "$work/build"
cp -R "$source_dir/examples" "$work/examples"
ln -s "$bin_dir" "$work/build/bin"

failures=0
commands=0

# Checks the command in $scratch/command against the lines in
# $scratch/shown; $elided is 1 when the shown lines ended in "...".
check() {
    commands=$((commands + 1))
    (cd "$work" && sh "$scratch/command") >"$scratch/out" 2>&1 </dev/null
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: '$(cat "$scratch/command")' ended with status $status"
        failures=$((failures + 1))
    fi
    if [ "$elided" -eq 1 ]; then
        head -n "$(wc -l <"$scratch/shown")" "$scratch/out" >"$scratch/start"
    else
        cp "$scratch/out" "$scratch/start"
    fi
    if ! cmp -s "$scratch/start" "$scratch/shown"; then
        echo "FAIL: '$(cat "$scratch/command")' prints other than README.md shows:"
        diff "$scratch/shown" "$scratch/start"
        failures=$((failures + 1))
    fi
}

# in_block: 0 outside code blocks, 1 in a transcript, 2 in another block.
in_block=0 have_command=0 elided=0
while IFS= read -r line || [ -n "$line" ]; do
    if [ "$in_block" -eq 0 ]; then
        case $line in
            '```') in_block=1 have_command=0 ;;
            '```'*) in_block=2 ;;
        esac
        continue
    fi
    if [ "$in_block" -eq 2 ]; then
        [ "$line" = '```' ] && in_block=0
        continue
    fi
    case $line in
        '```')
            [ "$have_command" -eq 1 ] && check
            in_block=0 have_command=0
            ;;
        '$ '*)
            [ "$have_command" -eq 1 ] && check
            printf '%s\n' "${line#\$ }" >"$scratch/command"
            : >"$scratch/shown"
            have_command=1 elided=0
            ;;
        ...)
            elided=1
            ;;
        *)
            [ "$have_command" -eq 1 ] && [ "$elided" -eq 0 ] && printf '%s\n' "$line" >>"$scratch/shown"
            ;;
    esac
done <"$readme"

if [ "$commands" -eq 0 ]; then
    echo "FAIL: no transcript found in $readme"
    exit 1
fi
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "README.md: $commands commands print what it shows"
