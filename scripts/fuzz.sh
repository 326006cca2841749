#!/usr/bin/env bash
# fuzz.sh NAME [SECONDS] [BUILD_DIR] [LIBFUZZER_OPTIONS...]
#
# Runs the libFuzzer harness tests/fuzz/NAME.cpp for SECONDS (default 600) from the
# sanitizer build (default build-sanitize/, made by scripts/build-sanitize.sh when
# missing). The seed corpus tests/fuzz/corpus/NAME/ is read, never written: inputs the
# run finds go to BUILD_DIR/fuzz/corpus/NAME/ and are kept for the next run; a crashing
# input is saved under BUILD_DIR/fuzz/artifacts/NAME/ and the script fails. Every harness
# runs under a memory limit (1 GiB in all, 256 MiB in one allocation): an input that
# makes a reader take memory out of all proportion to its size fails as a crash does.
# LIBFUZZER_OPTIONS given later override them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 NAME [SECONDS] [BUILD_DIR] [LIBFUZZER_OPTIONS...]" >&2; exit 2; }
name=$1
seconds=${2:-600}
build=${3:-$root/build-sanitize}
shift $(( $# < 3 ? $# : 3 ))
seeds=$root/tests/fuzz/corpus/$name
[ -d "$seeds" ] || { echo "fuzz.sh: no harness called $name (no $seeds)" >&2; exit 2; }
harness=$build/fuzz/fuzz_$name
if [ ! -x "$harness" ]; then
  "$root/scripts/build-sanitize.sh" "$build"
fi
mkdir -p "$build/fuzz/corpus/$name" "$build/fuzz/artifacts/$name"
exec "$harness" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=1024 -malloc_limit_mb=256 \
  -artifact_prefix="$build/fuzz/artifacts/$name/" "$@" "$build/fuzz/corpus/$name" "$seeds"
