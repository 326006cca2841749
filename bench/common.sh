# Sourced by the benchmark scripts once they have set $labels: checks it, makes $work in
# an in-memory folder ($memory: /dev/shm where there is one, so that no run waits on the
# disk) removed on exit, and gives the figures' helpers.

[[ -x "$labels" ]] || { echo "no $labels: build the varrick-labels target first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time is missing: apt-get install time" >&2; exit 2; }

memory=/dev/shm
[[ -d $memory && -w $memory ]] || memory=${TMPDIR:-/tmp}
work=$(mktemp -d -p "$memory")
trap 'rm -rf "$work"' EXIT

# "庫存品項" in Big5, the description every label of ours carries under its value.
item=$'\xae\x77\xa6\x73\xab\x7e\xb6\xb5'

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0) ? a / b : 0 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
