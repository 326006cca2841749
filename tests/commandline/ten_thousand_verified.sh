#!/usr/bin/env bash
# ten_thousand_verified.sh VARRICK_LABELS: ten thousand labels read back, then written,
# end to end: a long sheet through the parallel reading, writing and joining; then the same
# labels as ZPL II, whose runs of labels are made on several threads and written in order.
set -euo pipefail
labels=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
seq -f 'T%05g;item' 1 10000 >"$folder/list.txt"
"$labels" --verify -o "$folder/labels.pdf" "$folder/list.txt" >"$folder/out.txt"
grep -qx 'verified 10000 labels: all read back' "$folder/out.txt"
grep -q '^wrote 10000 entries on [0-9]* pages to ' "$folder/out.txt"
head -c 5 "$folder/labels.pdf" | grep -q '%PDF-'
"$labels" -o "$folder/labels.zpl" "$folder/list.txt" >"$folder/zpl.txt"
grep -qx "wrote 10000 entries as 10000 labels in ZPL II to $folder/labels.zpl" "$folder/zpl.txt"
[ "$(grep -o '\^FD[^^]*' "$folder/labels.zpl" | sed -n '1p;10000p' | tr '\n' ' ')" = '^FDT00001 ^FDT10000 ' ]
[ "$(grep -c '\^XZ' "$folder/labels.zpl")" -ge 1 ]
