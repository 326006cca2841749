#!/usr/bin/env bash
# varrick-labels against GNU barcode on the same values in the same 3-column A4 grid,
# run alternately so that both see the same machine. Both write into one in-memory
# folder (/dev/shm when there is one), so that neither waits on a disk. For each count:
# each program's median wall and CPU (user + sys) time and peak resident memory, and
# the medians of the run-by-run ratios of wall time and of CPU time. The load average
# before and after says how quiet the machine was: wall ratios mean something only on
# a quiet one, while the CPU ratio depends neither on the cores nor on the disk.
#
#   bench/side_by_side.sh [BUILD_DIR] [RUNS] [COUNT...]    defaults: build 5 10000 100000
#   (COUNT up to 1000000)
#
# GNU barcode (Debian package `barcode`) is needed here only; nothing else uses it.
set -euo pipefail

build=${1:-build}
runs=${2:-5}
counts=("${@:3}")
(( ${#counts[@]} )) || counts=(10000 100000)

labels="$build/bin/varrick-labels"
source "$(dirname "$0")/common.sh"
command -v barcode >/dev/null || { echo "GNU barcode is missing: apt-get install barcode" >&2; exit 2; }

# Runs a command once; prints "wall_seconds cpu_seconds peak_kilobytes".
measure() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
}

echo "output folder: $memory; load average before: $(load)"
printf '%-8s %-16s %10s %10s %10s %12s %12s\n' labels program "wall s" "cpu s" "peak MB" "wall ratio" "cpu ratio"
for count in "${counts[@]}"; do
    # Ten characters, the default longest value, for up to a million labels.
    awk -v n="$count" -v item="$item" 'BEGIN { for (i = 0; i < n; i++) printf "LOT-%06d;%s%d\n", i, item, i }' \
        >"$work/ours.txt"
    awk -v n="$count" 'BEGIN { for (i = 0; i < n; i++) printf "LOT-%06d\n", i }' >"$work/peer.txt"
    ours=(); peer=(); ours_cpu=(); peer_cpu=(); wall_ratio=(); cpu_ratio=(); ours_mem=0; peer_mem=0
    # One warm-up each, not counted.
    measure "$labels" -o "$work/ours.pdf" "$work/ours.txt" >/dev/null
    measure barcode -e 39 -c -t 3x19 -p a4 -i "$work/peer.txt" -o "$work/peer.ps" >/dev/null
    for ((r = 0; r < runs; r++)); do
        read -r a ac am < <(measure "$labels" -o "$work/ours.pdf" "$work/ours.txt")
        read -r b bc bm < <(measure barcode -e 39 -c -t 3x19 -p a4 -i "$work/peer.txt" -o "$work/peer.ps")
        ours+=("$a"); peer+=("$b"); ours_cpu+=("$ac"); peer_cpu+=("$bc")
        wall_ratio+=("$(ratio "$a" "$b")"); cpu_ratio+=("$(ratio "$ac" "$bc")")
        (( am > ours_mem )) && ours_mem=$am
        (( bm > peer_mem )) && peer_mem=$bm
    done
    row() { printf '%-8s %-16s %10s %10s %10.1f\n' "$count" "$1" "$(printf '%s\n' "${@:2:1}" | tr ' ' '\n' | median)" \
        "$(printf '%s\n' "${@:3:1}" | tr ' ' '\n' | median)" "$(awk -v k="$4" 'BEGIN { print k / 1024 }')"; }
    row varrick-labels "${ours[*]}" "${ours_cpu[*]}" "$ours_mem"
    row "GNU barcode" "${peer[*]}" "${peer_cpu[*]}" "$peer_mem"
    printf '%-8s %-16s %10s %10s %10s %12s %12s\n' "$count" "ratio ours/peer" "" "" "" \
        "$(printf '%s\n' "${wall_ratio[@]}" | median)" "$(printf '%s\n' "${cpu_ratio[@]}" | median)"
done
echo "load average after: $(load)"
