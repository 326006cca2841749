#!/usr/bin/env bash
# Builds, then runs the program's main job: the label program on a desktop, or,
# with no display, the bundled sample list rendered as a label sheet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what running needs: no tests, no benchmarks, no test tools.
"$root/scripts/install-packages.sh" "$root/scripts/packages-run.txt"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVARRICK_TESTS=OFF -DVARRICK_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/bin/varrick" "$@"
fi
pdf="$root/build/sample-labels.pdf"
"$root/build/bin/varrick-labels" -o "$pdf" "$root/examples/sample-entries.txt"
echo "No display: rendered examples/sample-entries.txt as a label sheet: $pdf"
