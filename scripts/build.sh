#!/usr/bin/env bash
# Configures and builds everything, tests included, into build/ (executables in
# build/bin/). VARRICK_WERROR=ON makes every warning an error, as the test command does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-test.txt"
. "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$root/build" "${compiler_cache[@]}" -DCMAKE_BUILD_TYPE=Release -DVARRICK_TESTS=ON -DVARRICK_UNITY_TESTS=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${VARRICK_WERROR:-OFF}" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
