#!/usr/bin/env bash
# Builds and runs every test; exits non-zero on any failure. Then builds the same tests
# with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and runs them
# again there, with each fuzzing harness for a short while; any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
"$root/scripts/build-sanitize.sh"
# The hundred-thousand-entry test bounds its wall time, which the sanitizers stretch
# several times over; it runs, bound and all, in the plain build above. The package
# is made from the plain build only.
ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$(nproc)" \
  -E '^(WindowTest\.HundredThousandEntriesStayResponsive|package_test)$'
