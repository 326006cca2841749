#!/usr/bin/env bash
# The two edges of a run beside GNU barcode, on one machine in one run:
#   - one label, as a script printing a label per scan pays it: varrick-labels on a list of
#     one against `barcode -b`, both writing into one in-memory folder, the same run served
#     by a resident job (VARRICK_LABELS_RESIDENT; its CPU counted with the job's fork's), and
#     `varrick-labels --version` alone;
#   - the printer's raster filter: Ghostscript drawing our PDF of 1,140 labels (the
#     3-column A4 grid) at 600 dpi against the peer's PostScript of the same values,
#     with the time a page and a label, and poppler's `pdftoppm` on our PDF.
# Runs alternate, so both see the same machine; medians of wall time, and the CPU (user +
# sys) of all runs over their number. The load average before and after says how quiet
# the machine was: the figures mean something only well under the number of cores.
#
#   bench/edges.sh [BUILD_DIR] [RUNS]    defaults: build 21
#
# GNU barcode (Debian package `barcode`) and Ghostscript are needed here only.
set -euo pipefail

build=${1:-build}
runs=${2:-21}
labels="$build/bin/varrick-labels"
source "$(dirname "$0")/common.sh"
for tool in barcode gs pdftoppm; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install barcode ghostscript poppler-utils)" >&2; exit 2; }
done

raster_labels=1140

# The CPU time of this shell's finished children as `times` wrote it into file $1, in ms.
children_cpu() {
    awk 'END { s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
               printf "%.3f", s * 1000 }' "$1"
}

# Runs COMMAND...; adds its wall milliseconds to the array named $1 and its CPU to cpu[$1].
# Nothing else runs between the two readings of the clocks, so that no helper is counted.
declare -A cpu
timed() {
    local into=$1; shift
    local before after
    times >"$work/cpu0"
    before=$EPOCHREALTIME
    "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    after=$EPOCHREALTIME
    times >"$work/cpu1"
    local -n list=$into
    list+=("$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.2f", (b - a) * 1000 }')")
    cpu[$into]=$(awk -v s="${cpu[$into]:-0}" -v a="$(children_cpu "$work/cpu0")" -v b="$(children_cpu "$work/cpu1")" \
        'BEGIN { printf "%.3f", s + b - a }')
}

row() {  # name, wall array, number of runs
    local -n walls=$2
    printf '  %-34s %10s ms wall  %8s ms cpu\n' "$1" "$(printf '%s\n' "${walls[@]}" | median)" \
        "$(awk -v c="${cpu[$2]}" -v n="${#walls[@]}" 'BEGIN { printf "%.1f", c / n }')"
}

echo "output folder: $memory; load average before: $(load)"

printf 'LOT-000001;%s1\n' "$item" >"$work/one.txt"
one=(); resident=(); peer_one=(); version=()
"$labels" -o "$work/one.pdf" "$work/one.txt" >/dev/null  # warm-up, not counted
# The same run handed to a resident job (VARRICK_LABELS_RESIDENT), as a script's runs are
# after its first: a runtime folder of its own, the job started by a run not counted.
runtime="$work/runtime"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime VARRICK_LABELS_RESIDENT=120 "$labels" -o "$work/one.pdf" "$work/one.txt" >/dev/null
for ((i = 0; i < 500; i++)); do
    job=$(pgrep -f -- "--resident-serve $runtime/" || true)
    [[ -n $job ]] && compgen -G "$runtime/*.sock" >/dev/null && break
    sleep 0.01
done
[[ -n $job ]] || { echo "no resident job started" >&2; exit 1; }
trap 'kill "$job" 2>/dev/null; rm -rf "$work"' EXIT
# Its runs are the job's children: their CPU is the job's children's (clock ticks), not the run's.
job_children_cpu() { awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); printf "%.3f", ($14 + $15) * 1000 / hz }' "/proc/$job/stat"; }
served_before=$(job_children_cpu)
for ((r = 0; r < runs; r++)); do
    timed one "$labels" -o "$work/one.pdf" "$work/one.txt"
    XDG_RUNTIME_DIR=$runtime VARRICK_LABELS_RESIDENT=120 timed resident "$labels" -o "$work/one.pdf" "$work/one.txt"
    timed peer_one barcode -b LOT-000001 -e 39 -o "$work/one.ps"
    timed version "$labels" --version
done
cpu[resident]=$(awk -v c="${cpu[resident]}" -v a="$served_before" -v b="$(job_children_cpu)" 'BEGIN { printf "%.3f", c + b - a }')
echo "one label ($runs runs each):"
row "varrick-labels, one label" one
row "the same, served by a resident job" resident
row "GNU barcode -b" peer_one
row "varrick-labels --version" version

awk -v n=$raster_labels -v item="$item" 'BEGIN { for (i = 0; i < n; i++) printf "LOT-%06d;%s%d\n", i, item, i }' \
    >"$work/ours.txt"
awk -v n=$raster_labels 'BEGIN { for (i = 0; i < n; i++) printf "LOT-%06d\n", i }' >"$work/peer.txt"
"$labels" -o "$work/ours.pdf" "$work/ours.txt" >/dev/null
barcode -e 39 -c -t 3x19 -p a4 -i "$work/peer.txt" -o "$work/peer.ps"
ours_pages=$(pdfinfo "$work/ours.pdf" | awk '/^Pages:/ { print $2 }')
peer_pages=$(grep -c '^%%Page:' "$work/peer.ps")
gs_ours=(); gs_peer=(); poppler=()
raster() { gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pbmraw -r600 -sOutputFile=/dev/null "$1"; }
raster_runs=$(( runs < 5 ? runs : 5 ))
for ((r = 0; r < raster_runs; r++)); do
    timed gs_ours raster "$work/ours.pdf"
    timed gs_peer raster "$work/peer.ps"
    timed poppler pdftoppm -r 600 -mono "$work/ours.pdf" "$work/page"
    rm -f "$work"/page*
done
a_page() {  # wall array, pages
    local -n walls=$1
    local m
    m=$(printf '%s\n' "${walls[@]}" | median)
    printf '%10s ms  %8.1f ms a page  %6.2f ms a label' "$m" "$(awk -v m="$m" -v p="$2" 'BEGIN { print m / p }')" \
        "$(awk -v m="$m" -v n=$raster_labels 'BEGIN { print m / n }')"
}
echo "raster filter, $raster_labels labels at 600 dpi ($raster_runs runs each; size: ours $(stat -c %s "$work/ours.pdf") bytes, peer $(stat -c %s "$work/peer.ps") bytes):"
printf '  %-34s %s\n' "Ghostscript, our PDF ($ours_pages pages)" "$(a_page gs_ours "$ours_pages")"
printf '  %-34s %s\n' "Ghostscript, peer's PS ($peer_pages pages)" "$(a_page gs_peer "$peer_pages")"
printf '  %-34s %s\n' "pdftoppm -mono, our PDF" "$(a_page poppler "$ours_pages")"
echo "load average after: $(load)"
