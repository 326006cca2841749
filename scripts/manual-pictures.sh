#!/bin/bash
# Takes the user's manual's pictures from the program itself, at 1x, into OUTDIR:
# the window, each dialog, the preview (manual_pictures) and a printed label sheet
# (varrick-labels' PDF, its first page through pdftoppm).
# Usage: scripts/manual-pictures.sh OUTDIR BINDIR
#   BINDIR holds manual_pictures and varrick-labels (build/bin).
set -euo pipefail
out=${1:?usage: manual-pictures.sh OUTDIR BINDIR}
bin=${2:?usage: manual-pictures.sh OUTDIR BINDIR}
here=$(cd "$(dirname "$0")/.." && pwd)
list=$here/examples/sample-entries.txt
sheet=$here/examples/sample-parts.csv
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work HOME=$work

# Under Xvfb the window is drawn as a desktop draws it; without it, off screen.
if command -v xvfb-run >/dev/null && command -v xauth >/dev/null; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    "$bin/manual_pictures" "$out" "$list" "$sheet"
else
  QT_QPA_PLATFORM=offscreen "$bin/manual_pictures" "$out" "$list" "$sheet"
fi

# A printed sheet: the same list on A4, as the printer gets it, at 96 dpi (1x).
"$bin/varrick-labels" --paper A4 -o "$work/sheet.pdf" "$list" >/dev/null
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$work/sheet.pdf" "$out/sheet"
