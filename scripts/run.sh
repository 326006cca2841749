#!/usr/bin/env bash
# Builds, then runs the program's main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
value="${1:-abc-1}"
echo "Symbol string and element patterns of \"$value\":"
"$root/build/bin/varrick-labels" --pattern "$value"
