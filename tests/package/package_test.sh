#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it and runs what it holds:
# its varrick-labels writes a label sheet whose barcodes scan, and its desktop files
# pass the desktop's own validators. Exits 77 (skipped) without the Debian tools.
set -uo pipefail
build=$1
for tool in cpack dpkg-deb pdftoppm zbarimg; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What the package must hold, relative to its root.
installed=(
  usr/bin/varrick
  usr/bin/varrick-basic
  usr/bin/varrick-labels
  usr/libexec/varrick/varrick-labels-job
  usr/libexec/varrick/varrick-labels-pdf-job
  usr/share/applications/varrick.desktop
  usr/share/applications/varrick-basic.desktop
  usr/share/metainfo/example.varrick.Varrick.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/varrick.svg
  usr/share/man/man1/varrick.1.gz
  usr/share/man/man1/varrick-basic.1.gz
  usr/share/man/man1/varrick-labels.1.gz
  usr/share/doc/varrick/copyright
  usr/share/doc/varrick/changelog.gz
  usr/share/doc/varrick/manual/index.html
)
for side in 16 22 24 32 48 64 128 256; do
  installed+=("usr/share/icons/hicolor/${side}x${side}/apps/varrick.png")
done
# Dependencies: the declared fonts and translations, and what the binaries link.
depends=(fonts-arphic-uming fonts-liberation2 fonts-dejavu-core qt6-translations-l10n libqt6gui6 libqt6printsupport6 libcups2)

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/varrick_*.deb)
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

for path in "${installed[@]}"; do
  [ -e "$root/$path" ] || fail "missing $path"
done
# The user's manual: a page for each Markdown page of the tree, and every picture and
# page a page links to beside it.
manual_dir=$root/usr/share/doc/varrick/manual
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
for page in "$source_dir"/docs/manual/*.md; do
  html=$manual_dir/$(basename "${page%.md}").html
  if [ ! -s "$html" ]; then
    fail "missing manual page ${html#"$root"/}"
    continue
  fi
  for target in $(grep -oE '(src|href)="[^"#:]+' "$html" | sed -E 's/^(src|href)="//'); do
    [ -e "$manual_dir/$target" ] || fail "$(basename "$html") links to $target, not in the package"
  done
done
control_depends=$(dpkg-deb -f "$deb" Depends)
for package in "${depends[@]}"; do
  [[ ", $control_depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $control_depends"
done

# Run as from a plain terminal: no display, no platform chosen.
labels() { env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/varrick-labels" "$@"; }
help=$(labels --help 2>/dev/null) || fail "--help exits $?"
version=$(labels --version 2>/dev/null) || fail "--version exits $?"
[ "$version" = "varrick-labels $(dpkg-deb -f "$deb" Version)" ] || fail "--version prints: $version"
[[ "$help" == *"varrick-labels"*"--output"* ]] || fail "--help prints: $help"
# The manual page names every option the tool itself lists.
manual=$(LC_ALL=C MANWIDTH=200 man -l "$root/usr/share/man/man1/varrick-labels.1.gz" 2>/dev/null | col -b)
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  grep -qE -- "${option}([^a-z-]|$)" <<<"$manual" || fail "the manual page lacks $option"
done

# A small sheet, Chinese descriptions in Big5, laid out in sorted order.
printf 'Z-9;%s\nA-1;%s\nB-2\n' "$(printf '最後' | iconv -f UTF-8 -t BIG5)" "$(printf '螺絲' | iconv -f UTF-8 -t BIG5)" >"$work/list.txt"
out=$(labels --dpi 300 --title Store -o "$work/sheet.pdf" "$work/list.txt" 2>"$work/err") ||
  fail "sheet exits $?: $(cat "$work/err")"
[ "$out" = "wrote 3 entries on 1 page to $work/sheet.pdf" ] || fail "sheet prints: $out"
pdftoppm -r 300 -gray -f 1 -l 1 "$work/sheet.pdf" "$work/page" && scanned=$(zbarimg --nodbus -q --raw "$work"/page*.pgm | sort | tr '\n' ' ')
[ "${scanned:-}" = "A-1 B-2 Z-9 " ] || fail "the sheet scans as: ${scanned:-nothing}"

# The desktop's validators, where installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
fi
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports errors"
fi

[ "$failures" -eq 0 ] && echo "package checks passed"
exit $((failures > 0))
