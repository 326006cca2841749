#!/usr/bin/env bash
# varrick-labels against GNU barcode on the same values in the same 3-column A4 grid,
# run alternately so that both see the same machine. For each count: each program's
# median wall time and peak resident memory, and the median of the run-by-run ratios.
#
#   bench/side_by_side.sh [BUILD_DIR] [RUNS] [COUNT...]    defaults: build 5 10000 100000
#
# GNU barcode (Debian package `barcode`) is needed here only; nothing else uses it.
set -euo pipefail

build=${1:-build}
runs=${2:-5}
counts=("${@:3}")
(( ${#counts[@]} )) || counts=(10000 100000)

labels="$build/bin/varrick-labels"
[[ -x "$labels" ]] || { echo "no $labels: build the varrick-labels target first" >&2; exit 2; }
command -v barcode >/dev/null || { echo "GNU barcode is missing: apt-get install barcode" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time is missing: apt-get install time" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "庫存品項" in Big5, the description every label of ours carries under its value.
item=$'\xae\x77\xa6\x73\xab\x7e\xb6\xb5'

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs a command once; prints "wall_seconds peak_kilobytes".
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    cat "$work/time"
}

printf '%-8s %-16s %10s %10s %12s\n' labels program "median s" "peak MB" "median ratio"
for count in "${counts[@]}"; do
    awk -v n="$count" -v item="$item" 'BEGIN { for (i = 0; i < n; i++) printf "LOT-%d;%s%d\n", 100000 + i, item, i }' \
        >"$work/ours.txt"
    awk -v n="$count" 'BEGIN { for (i = 0; i < n; i++) printf "LOT-%d\n", 100000 + i }' >"$work/peer.txt"
    ours=(); peer=(); ratio=(); ours_mem=0; peer_mem=0
    # One warm-up each, not counted.
    measure "$labels" -o "$work/ours.pdf" "$work/ours.txt" >/dev/null
    measure barcode -e 39 -c -t 3x19 -p a4 -i "$work/peer.txt" -o "$work/peer.ps" >/dev/null
    for ((r = 0; r < runs; r++)); do
        read -r a am < <(measure "$labels" -o "$work/ours.pdf" "$work/ours.txt")
        read -r b bm < <(measure barcode -e 39 -c -t 3x19 -p a4 -i "$work/peer.txt" -o "$work/peer.ps")
        ours+=("$a"); peer+=("$b")
        ratio+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", (b > 0) ? a / b : 0 }')")
        (( am > ours_mem )) && ours_mem=$am
        (( bm > peer_mem )) && peer_mem=$bm
    done
    om=$(printf '%s\n' "${ours[@]}" | median)
    pm=$(printf '%s\n' "${peer[@]}" | median)
    rm_=$(printf '%s\n' "${ratio[@]}" | median)
    printf '%-8s %-16s %10s %10.1f\n' "$count" varrick-labels "$om" "$(awk -v k="$ours_mem" 'BEGIN { print k / 1024 }')"
    printf '%-8s %-16s %10s %10.1f\n' "$count" "GNU barcode" "$pm" "$(awk -v k="$peer_mem" 'BEGIN { print k / 1024 }')"
    printf '%-8s %-16s %10s %10s %12s\n' "$count" "ratio ours/peer" "" "" "$rm_"
done
