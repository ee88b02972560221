#!/usr/bin/env bash
# Times fusedec --rom in whole runs on a pinned set of readings: a random
# combinational design of every 20- and 24-pin device of the kit that has
# combinational outputs, read on 16 address lines (or as many as the device
# has with an output left over) and, for the 24-pin parts, on 21; each with
# two readings (data lines pulled high and low), so that enables are found
# too. For each it prints the median time of the runs, the peak memory over
# that of a run on a reading of one address line, the image's size, and
# the terms of the equations, against the goals: 2^16 words within 1 s,
# 2^21 within 10 s, memory within four times the image (judged for the
# images of 1 MB and more, since a smaller one is within the few hundred KB
# by which a run's own memory varies).
#
# Usage: bench/rom_runs.sh [build-dir] [runs]
# The build directory (default: build) must hold bin/fusedec and
# bin/make_rom_image; a Release build times what users run.
set -euo pipefail

build_dir=$(cd "${1:-build}" && pwd)
runs=${2:-3}
fusedec=$build_dir/bin/fusedec
make_image=$build_dir/bin/make_rom_image
for tool in "$fusedec" "$make_image"; do
    [[ -x $tool ]] || { echo "rom_runs.sh: $tool is missing; build fusedec and make_rom_image" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "rom_runs.sh: GNU time (/usr/bin/time) is needed for the memory" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/fusedec-rom-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The devices of the help's lists of 20 and 24 pins.
devices=$("$fusedec" --help | awk '/^  (20|24) pins:/ { on = 1; sub(/^  [0-9]+ pins:/, "") } /^  [0-9]+ pins:/ && !/^  (20|24)/ { on = 0 } on { print }' | tr -d '*' | tr ' ' '\n' | grep -v '^$')

run_ms() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) / 1000 ))
}
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
peak_kb() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}

printf '| device | lines | wiring | image KB | ms | goal ms | peak over base KB | goal KB | terms | |\n'
printf '|---|---|---|---|---|---|---|---|---|---|\n'
failed=0
seed=1600
for device in $devices; do
    for lines in 16 21; do
        pins=$("$make_image" design "$device" 21 0 probe.bin 2>/dev/null | cut -d: -f1 | tr ',' '\n' | wc -l) || continue
        if [[ $lines -eq 21 && $pins -lt 21 ]]; then
            continue  # 21 lines only where the part has them
        fi
        seed=$((seed + 1))
        wiring=$("$make_image" design "$device" "$lines" "$seed" high.bin low.bin 2>/dev/null) || continue
        command=("$fusedec" "--device=$device" "--rom=$wiring" --rom-low=low.bin high.bin)
        "${command[@]}" >equations.txt
        # The same reading cut to one address line gives the start-up's memory.
        base_wiring=$(echo "$wiring" | sed 's/^[^,:]*,[^:]*:/&/; s/^\([^,:]*\)[^:]*:/\1:/')
        bytes=$(( $(stat -c %s high.bin) >> $(echo "$wiring" | cut -d: -f1 | tr ',' '\n' | wc -l) ))
        head -c $((2 * bytes)) high.bin >base_high.bin
        head -c $((2 * bytes)) low.bin >base_low.bin
        base_kb=$(peak_kb "$fusedec" "--device=$device" "--rom=$base_wiring" --rom-low=base_low.bin base_high.bin)
        kb=$(peak_kb "${command[@]}")
        ms=$(for _ in $(seq "$runs"); do run_ms "${command[@]}"; done | median)
        image_kb=$(( $(stat -c %s high.bin) / 1024 ))
        used=$(( $(wc -l <<<"$wiring" >/dev/null; echo "$wiring" | cut -d: -f1 | tr ',' '\n' | wc -l) ))
        goal_ms=$([[ $used -le 16 ]] && echo 1000 || echo 10000)
        goal_kb=$(( 4 * image_kb ))
        terms=$(grep -c -v -e ' cs = ' -e '^$' equations.txt || true)
        # Memory is judged where the image is large enough for it to show
        # over the run's own start (a few hundred KB either way).
        verdict=met
        if (( ms > goal_ms )) || (( image_kb >= 1024 && kb - base_kb > goal_kb )); then verdict=NOT; failed=1; fi
        printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$device" "$used" "$wiring" "$image_kb" \
            "$ms" "$goal_ms" "$((kb - base_kb))" "$goal_kb" "$terms" "$verdict"
        [[ $pins -lt 21 ]] && break
    done
done
exit $failed
