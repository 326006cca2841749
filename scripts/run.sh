#!/usr/bin/env bash
# Builds, then runs the program's main job: the bundled sample list as a label sheet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
pdf="$root/build/sample-labels.pdf"
"$root/build/bin/varrick-labels" -o "$pdf" "$root/examples/sample-entries.txt" 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo "Label sheet of examples/sample-entries.txt: $pdf"
