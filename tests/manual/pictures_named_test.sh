#!/bin/bash
# Takes the manual's pictures into a folder of its own, then fails on any picture a page
# names that the script did not make, and on any link to a page that is not there.
# Usage: pictures_named_test.sh SOURCE_DIR BINDIR
set -euo pipefail
source=${1:?} bin=${2:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$source/scripts/manual-pictures.sh" "$work/pictures" "$bin"

failed=0
shopt -s nullglob
pages=("$source"/docs/manual/*.md)
[ ${#pages[@]} -gt 0 ] || { echo "no manual pages in $source/docs/manual"; exit 1; }
for page in "${pages[@]}"; do
  # ![text](name.png) names a picture; [text](name.md) another page.
  while read -r picture; do
    if [ ! -s "$work/pictures/$picture" ]; then
      echo "$(basename "$page") names $picture, which manual-pictures.sh no longer makes"
      failed=1
    elif [ "$(head -c 4 "$work/pictures/$picture" | tail -c 3)" != PNG ]; then
      echo "$picture is not a PNG picture"
      failed=1
    fi
  done < <(grep -oE '!\[[^]]*\]\([^)]+\)' "$page" | sed -E 's/.*\(([^)]+)\)/\1/')
  while read -r target; do
    if [ ! -f "$source/docs/manual/$target" ]; then
      echo "$(basename "$page") links to $target, which is no page of the manual"
      failed=1
    fi
  done < <(grep -oE '\]\([^)#:]+\.md(#[^)]*)?\)' "$page" | sed -E 's/\]\(([^)#]+).*/\1/')
done
exit $failed
