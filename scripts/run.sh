#!/usr/bin/env bash
# Builds, then runs the program's main job: the label program on a desktop, or,
# with no display, the bundled sample list rendered as a label sheet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/bin/varrick" "$@"
fi
pdf="$root/build/sample-labels.pdf"
"$root/build/bin/varrick-labels" -o "$pdf" "$root/examples/sample-entries.txt" 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo "No display: rendered examples/sample-entries.txt as a label sheet: $pdf"
