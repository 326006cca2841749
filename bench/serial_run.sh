#!/usr/bin/env bash
# varrick-labels --serial against the same entries read from a list FILE: wall time, CPU
# (user + sys) and peak resident memory of each, for each count, as a PDF and as ZPL written
# into an in-memory folder (/dev/shm when there is one). The run's entries are made one at a
# time straight into the form the label sheet keeps; the file's are read whole, split into
# strings and sorted first.
#
#   bench/serial_run.sh [BUILD_DIR] [COUNT...]    defaults: build 10000 100000 1000000
set -euo pipefail

build=${1:-build}
counts=("${@:2}")
(( ${#counts[@]} )) || counts=(10000 100000 1000000)

labels="$build/bin/varrick-labels"
source "$(dirname "$0")/common.sh"

# Runs varrick-labels once; prints "wall_seconds cpu_seconds peak_megabytes exit_code".
measure() {
    local code=0
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$labels" "$@" >/dev/null 2>"$work/err" || code=$?
    tail -n 1 "$work/time" | awk -v code="$code" '{ printf "%8.2f %8.2f %8.1f %4d\n", $1, $2 + $3, $4 / 1024, code }'
}

echo "output folder: $memory; load average before: $(load)"
printf '%-9s %-26s %8s %8s %8s %4s\n' entries source "wall s" "cpu s" "peak MB" exit
for count in "${counts[@]}"; do
    awk -v n="$count" 'BEGIN { for (i = 1; i <= n; i++) printf "LOT-%07d\n", i }' >"$work/list.txt"
    printf '%-9s %-26s %s\n' "$count" "--serial LOT-#######" \
        "$(measure --max-chars 11 --serial 'LOT-#######' --count "$count" -o "$work/run.pdf")"
    printf '%-9s %-26s %s\n' "$count" "FILE of the same" "$(measure --max-chars 11 -o "$work/file.pdf" "$work/list.txt")"
    # ZPL holds no pages for a join: what the list costs shows more plainly there.
    printf '%-9s %-26s %s\n' "$count" "--serial, ZPL" \
        "$(measure --max-chars 11 --serial 'LOT-#######' --count "$count" -o "$work/run.zpl")"
    printf '%-9s %-26s %s\n' "$count" "FILE, ZPL" "$(measure --max-chars 11 -o "$work/file.zpl" "$work/list.txt")"
    rm -f "$work"/*.pdf "$work"/*.zpl
done
echo "load average after: $(load)"
