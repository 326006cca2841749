#!/usr/bin/env bash
# varrick-labels on a long job of label stock: Avery L7160 (21 labels a sheet), each entry
# 999 times side by side, as many entries as PAGES pages take. For each count: the pages
# written, wall time, peak resident memory (GNU time), the most descriptors open at once
# (sampled from /proc every 50 ms) and the PDF's size, with the load average before and
# after. Memory and descriptors should not grow with the pages. The PDF and the parts
# (TMPDIR) go to one folder with room, /dev/shm when it has enough (or BENCH_FOLDER), and
# are removed.
#
#   bench/big_join.sh [TOOL] [PAGES...]    defaults: build/bin/varrick-labels 100000 400000
#   (5,000,000 pages take a 4.4 GB PDF and about 14 GB of folder at their peak, with the parts)
#
# It needs the label stock's template database (glabels-data) and GNU time.
set -euo pipefail

tool=${1:-build/bin/varrick-labels}
counts=("${@:2}")
(( ${#counts[@]} )) || counts=(100000 400000)
[[ -x "$tool" ]] || { echo "no $tool: build the varrick-labels target first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time is missing: apt-get install time" >&2; exit 2; }

largest=0
for pages in "${counts[@]}"; do (( pages > largest )) && largest=$pages; done
# About 0.9 KB a page of PDF and 1.9 KB of parts while it is made.
room=$(( largest * 3 / 1000 + 64 ))  # megabytes
folder=${BENCH_FOLDER:-/dev/shm}
if [[ ! -w $folder ]] || (( $(df -Pm "$folder" | awk 'NR == 2 { print $4 }') < room )); then folder=${TMPDIR:-/tmp}; fi
(( $(df -Pm "$folder" | awk 'NR == 2 { print $4 }') >= room )) || { echo "no folder with $room MB free" >&2; exit 2; }
work=$(mktemp -d -p "$folder")
trap 'rm -rf "$work"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "tool $tool, folder $folder, load average before: $(load)"
printf '%10s %9s %10s %9s %12s\n' pages wall_s peak_MB peak_fds pdf_MB
for pages in "${counts[@]}"; do
    entries=$(( (pages * 21 + 998) / 999 ))
    awk -v n="$entries" 'BEGIN { for (i = 0; i < n; ++i) printf "V%07d;item %d\n", i, i }' >"$work/list.txt"
    TMPDIR="$work" /usr/bin/time -f '%e %M' -o "$work/time" \
        "$tool" --stock "Avery L7160" --copies 999 -o "$work/out.pdf" "$work/list.txt" >"$work/out" 2>"$work/err" &
    pid=$!
    fds=0
    while kill -0 "$pid" 2>/dev/null; do
        # The tool is time's child; its descriptors, not time's, are counted.
        for child in $(cat "/proc/$pid/task/$pid/children" 2>/dev/null); do
            open=$(ls "/proc/$child/fd" 2>/dev/null | wc -l)
            (( open > fds )) && fds=$open
        done
        sleep 0.05
    done
    wait "$pid" || { cat "$work/err" >&2; exit 1; }
    read -r wall peak <"$work/time"
    written=$(grep -o 'on [0-9]* pages' "$work/out" | tr -dc 0-9)
    size=$(stat -c %s "$work/out.pdf")
    printf '%10s %9s %10s %9s %12s\n' "$written" "$wall" $(( peak / 1024 )) "$fds" $(( size >> 20 ))
    rm -f "$work/out.pdf"
done
echo "load average after: $(load)"
