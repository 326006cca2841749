#!/usr/bin/env bash
# build-tsan.sh [BUILD_DIR]: configures with clang and ThreadSanitizer into BUILD_DIR
# (default build-tsan/) and builds what runs on more than one thread: the thread
# helper's, the PDF writer's and the verification's tests, and varrick-labels.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-tsan}
"$root/scripts/install-packages.sh" "$root/scripts/packages-run.txt" "$root/scripts/packages-test.txt"
. "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" "${compiler_cache[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVARRICK_TSAN=ON -DVARRICK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target threads_tests page_tests verify_tests commandline_tests varrick-labels
