#!/usr/bin/env bash
# varrick-labels writing the same labels in a label printer's language (ZPL II, or TSPL2 or
# EPL2 with LANGUAGE=tspl or epl) and as a PDF, run alternately so that
# both see the same machine, both into one in-memory folder (/dev/shm when there is one).
# For each count: each format's median wall and CPU (user + sys) time, its peak resident
# memory and its output's size, and the medians of the run-by-run ZPL/PDF ratios of wall
# and CPU time. The load average before and after says how quiet the machine was: wall
# ratios mean something only on a quiet one, while the CPU ratio depends on neither the
# cores nor the disk.
#
#   [LANGUAGE=zpl|tspl|epl] bench/zpl_side_by_side.sh [BUILD_DIR] [RUNS] [COUNT...]    defaults: zpl build 5 100000 1000000
set -euo pipefail

build=${1:-build}
runs=${2:-5}
counts=("${@:3}")
(( ${#counts[@]} )) || counts=(100000 1000000)

labels="$build/bin/varrick-labels"
language=${LANGUAGE:-zpl}  # the output's extension says it
name=${language^^}
source "$(dirname "$0")/common.sh"

# Writes the list in one format once, the earlier file removed first so that neither pays
# for freeing the other's; prints "wall_seconds cpu_seconds peak_kilobytes output_bytes".
measure() {
    local out=$1; shift
    rm -f "$out"
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$labels" -o "$out" "$@" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; exit 1; }
    awk -v bytes="$(stat -c %s "$out")" '{ printf "%s %.2f %s %s\n", $1, $2 + $3, $4, bytes }' "$work/time"
}

echo "output folder: $memory; cores: $(nproc); load average before: $(load)"
printf '%-8s %-6s %10s %10s %10s %12s %12s %12s\n' labels format "wall s" "cpu s" "peak MB" "bytes/label" \
    "wall ratio" "cpu ratio"
for count in "${counts[@]}"; do
    # Ten characters, the default longest value, each with a caption of its own.
    awk -v n="$count" -v item="$item" 'BEGIN { for (i = 0; i < n; i++) printf "LOT-%06d;%s%d\n", i, item, i }' \
        >"$work/list.txt"
    zpl=(); pdf=(); zpl_cpu=(); pdf_cpu=(); wall_ratio=(); cpu_ratio=(); zpl_mem=0; pdf_mem=0
    measure "$work/out.$language" "$work/list.txt" >/dev/null  # one warm-up each, not counted
    measure "$work/out.pdf" "$work/list.txt" >/dev/null
    for ((r = 0; r < runs; r++)); do
        read -r a ac am ab < <(measure "$work/out.$language" "$work/list.txt")
        read -r b bc bm bb < <(measure "$work/out.pdf" "$work/list.txt")
        zpl+=("$a"); pdf+=("$b"); zpl_cpu+=("$ac"); pdf_cpu+=("$bc")
        wall_ratio+=("$(ratio "$a" "$b")"); cpu_ratio+=("$(ratio "$ac" "$bc")")
        (( am > zpl_mem )) && zpl_mem=$am
        (( bm > pdf_mem )) && pdf_mem=$bm
    done
    rm -f "$work/out.$language" "$work/out.pdf"
    row() { printf '%-8s %-6s %10s %10s %10.1f %12.0f\n' "$count" "$1" "$(printf '%s\n' $2 | median)" \
        "$(printf '%s\n' $3 | median)" "$(awk -v k="$4" 'BEGIN { print k / 1024 }')" \
        "$(awk -v b="$5" -v n="$count" 'BEGIN { print b / n }')"; }
    row "$name" "${zpl[*]}" "${zpl_cpu[*]}" "$zpl_mem" "$ab"
    row PDF "${pdf[*]}" "${pdf_cpu[*]}" "$pdf_mem" "$bb"
    printf '%-8s %-6s %10s %10s %10s %12s %12s %12s\n' "$count" "ratio" "" "" "" "" \
        "$(printf '%s\n' "${wall_ratio[@]}" | median)" "$(printf '%s\n' "${cpu_ratio[@]}" | median)"
done
echo "load average after: $(load)"
