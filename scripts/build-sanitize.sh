#!/usr/bin/env bash
# build-sanitize.sh [BUILD_DIR]: configures and builds the tests and the libFuzzer
# harnesses with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# BUILD_DIR (default build-sanitize/). Benchmarks are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-sanitize}
"$root/scripts/install-packages.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-test.txt"
. "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" "${compiler_cache[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVARRICK_SANITIZE=ON -DVARRICK_FUZZ=ON -DVARRICK_BENCHMARKS=OFF -DVARRICK_UNITY_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
