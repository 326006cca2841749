#!/usr/bin/env bash
# Builds and runs every test, warnings counting as errors; exits non-zero on any failure.
# Then builds the same tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs them again there, with each fuzzing harness for a short while;
# then builds what runs on several threads with ThreadSanitizer into build-tsan/ and runs
# it there. Any sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
VARRICK_WERROR=ON "$root/scripts/build.sh"
"$root/scripts/install-zpl-referee.sh"
export QT_QPA_PLATFORM=offscreen
# The template database is installed above: a test that would skip without it fails instead.
export VARRICK_REQUIRE_TEMPLATES=1
# So are the referee programs (zint): a test that would skip without one fails instead.
export VARRICK_REQUIRE_REFEREES=1
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
"$root/scripts/build-sanitize.sh"
# The package is made from the plain build only.
ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$(nproc)" -E '^package_test$'
"$root/scripts/build-tsan.sh"
# The thread helper, the PDF writer in parts and their join, the verification, the
# command line's sheets verified or not, and ten thousand labels verified end to end, then written as ZPL II.
# Tests that start other processes through QProcess are left out: ThreadSanitizer
# (LLVM 14) stops at the vfork-style clone Qt starts them with.
ctest --test-dir "$root/build-tsan" --output-on-failure -j"$(nproc)" \
  -R '^((RunInParallel|ForEachSliceInParallel|StableSortInParallel|SortInParallel|IsSortedInParallel|PixelsPerMM|Verification|VerifyCommand)[.]|Sheets/(Sound|Faulty)Sheets[.]|PdfOutput[.](AnUnwritable|TheBoxNames|APartThatCannot|ThreadsThatCannot|PartsWritten)|SheetCommand[.](Refusals|BadOptions|PathsInMessages|AnOutputThatIs|ANulByte|ThreadsThatCannot)|LabelsTenThousandVerified$)'
