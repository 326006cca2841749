#!/bin/bash
# Every option varrick-labels --help lists is described in its manual page.
# Usage: help_in_manual_page.sh VARRICK_LABELS MANUAL_PAGE
set -euo pipefail
tool=${1:?} page=${2:?}
help=$("$tool" --help)
options=$(grep -oE '(^|[[:space:],\[])--?[a-z][a-z-]*' <<<"$help" | grep -oE -- '--?[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "no options found in --help"; exit 1; }
# The page writes a hyphen as \- ; an option stands alone, not as part of a longer one.
text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$page")
missing=0
for option in $options; do
  if ! grep -qE -- "(^|[^a-z-])${option}([^a-z-]|$)" <<<"$text"; then
    echo "$page does not describe $option"
    missing=1
  fi
done
exit $missing
