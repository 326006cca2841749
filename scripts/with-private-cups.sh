#!/usr/bin/env bash
# with-private-cups.sh COMMAND [ARGS...]
#
# Runs COMMAND against a print service of its own: a cupsd with its own
# configuration, spool, state and logs under a temporary directory, listening on
# 127.0.0.1 at a free port and on a private unix socket, with PDF queues whose
# output lands in that directory. Nothing is shared, browsed or announced, and a
# system cupsd, running or not, is neither used nor touched.
#
# COMMAND sees:
#   CUPS_SERVER               the private socket (libcups and Qt talk only to it)
#   CUPS_SERVERROOT           the private configuration directory
#   VARRICK_CUPS_QUEUE        the PDF queue's name
#   VARRICK_CUPS_REJECTING    a queue that accepts no jobs, with the reason
#                             "out of labels" (cupsreject -r)
#   VARRICK_CUPS_PAUSED       a queue that accepts jobs but is paused (cupsdisable -r
#                             "out of ribbon"): its jobs wait, and whoever prints
#                             there cancels them
#   VARRICK_CUPS_REFUSING     a queue that says it accepts jobs, then refuses them
#   VARRICK_CUPS_REFUSING_DOCUMENTS  one that makes the job, then refuses its document
#   VARRICK_CUPS_PDF_DIR      where the queue writes one PDF per job
#   VARRICK_CUPS_PORT         the loopback TCP port
#   VARRICK_CUPS_RASTER_DIR   where the raster queues write their device streams:
#                             queue VarrickRaster203 (203 dpi, 4 x 6 in labels),
#                             VarrickRaster300 (300 dpi, Letter), VarrickRaster600
#                             (600 dpi, Letter) and VarrickRaster100 (100 dpi, Letter)
#                             each to QUEUE.ras, replaced by every job (CUPS raster,
#                             1 bit a dot); all offer 100, 203, 300 and 600 dpi, and
#                             take any paper size as a custom size, edge to edge.
#                             VarrickUnstated's driver names no resolution.
#                             Queues on real drivers CUPS ships (sample.drv) write
#                             their printer's language there as QUEUE.out, replaced
#                             by every job, with the driver's own sizes and margins:
#                             VarrickSampleZebra203 (Zebra ZPL Label Printer,
#                             203 dpi, 2 x 1 in labels; ZPL), VarrickSampleDymo300
#                             (Dymo Label Printer, 300 dpi, 2.25 x 4 in labels; the
#                             LabelWriter's own stream) and VarrickSampleLaserJet300
#                             (HP LaserJet Series PCL 4/5, 300 dpi, A4; PCL). Named
#                             to sort after VarrickPDF, which stays the first queue.
#   VARRICK_CUPS_EPL_QUEUE    VarrickSampleEpl203, on CUPS's sample driver of an EPL2
#                             label printer (Zebra EPL2 Label Printer, 203 dpi, 4 x 6
#                             in labels), and
#   VARRICK_CUPS_TSPL_QUEUE   VarrickTspl203, a queue with no driver, as a TSPL2
#                             printer is set up: its PPD (ppd/varrick-tspl.ppd) names
#                             the labels, 4 x 6 in by default, and 203 dpi, converts
#                             nothing and takes only raw jobs (a queue with no PPD at
#                             all would list no paper). Both print to a printer on the
#                             network (a listener on a loopback port, raw-printer.py)
#                             that writes each job's bytes as it receives them to
#                             QUEUE.out in the raster directory, replaced by every
#                             job: the service hands a raw job (-o raw) to no file
#                             device, but to a network printer untouched.
#
# The daemon is stopped and everything removed when this script ends, however it
# ends: on a signal the command is stopped first. Should the script itself be killed
# outright (SIGKILL, as a test runner's timeout does), a detached watchdog stops the
# daemon and removes the files within a second.
# Needs root: the PDF backend runs only as root, and it reads its per-queue settings
# from /etc/cups (a file of this run's own name, removed again). Exits 77 (skipped)
# when not root. The exit status is COMMAND's.
set -euo pipefail

readonly PAPER=Letter   # not A4, so Qt's own default paper cannot pass for the queue's
readonly QUEUE=VarrickPDF
readonly REJECTING=VarrickRejects
readonly REFUSING=VarrickRefuses
readonly REFUSING_DOCUMENTS=VarrickRefusesDocuments
readonly PAUSED=VarrickStopped  # after VarrickPDF in any letter case
readonly REJECT_REASON="out of labels"
readonly PAUSE_REASON="out of ribbon"
readonly PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
readonly RASTER_PPD=$(cd "$(dirname "$0")" && pwd)/ppd/varrick-raster.ppd
readonly READY_SECONDS=30

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
  echo "with-private-cups: needs root (the PDF backend runs only as root); skipped" >&2
  exit 77
fi
export PATH="$PATH:/usr/sbin:/sbin"
for tool in cupsd lpadmin cupsenable cupsdisable cupsreject lpstat; do
  command -v "$tool" >/dev/null || { echo "with-private-cups: $tool not found (package cups)" >&2; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -r "$PPD" ] ||
  { echo "with-private-cups: cups-pdf missing (package printer-driver-cups-pdf)" >&2; exit 1; }
# An enforced AppArmor profile lets cups-pdf write only to its usual directories.
if grep -qs "backend/cups-pdf (enforce)" /sys/kernel/security/apparmor/profiles; then
  echo "with-private-cups: warning: AppArmor confines cups-pdf; its PDFs may not reach the temporary directory" >&2
fi

# Short and under /tmp: the socket path must fit a sockaddr_un. Readable by the
# unprivileged user cupsd runs its filters as.
root=$(mktemp -d /tmp/varrick-cups.XXXXXX)
chmod 755 "$root"
run_id=$(basename "$root")
# The backend finds a queue's settings as /etc/cups/cups-pdf-<device name>.conf.
backend_conf=/etc/cups/cups-pdf-$run_id.conf
cupsd_pid=""
command_pid=""
printer_pids=()

stop() {  # pid: TERM, then KILL after 5 s
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  [ -z "$command_pid" ] || stop "$command_pid"
  [ -z "$cupsd_pid" ] || stop "$cupsd_pid"
  for pid in "${printer_pids[@]}"; do stop "$pid"; done
  rm -f "$backend_conf"
  rm -rf "$root"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The watchdog leaves this script's process tree (so a tree kill spares it) and its
# output (so nobody waits on it). It kills only a cupsd running this run's config.
( setsid bash -c '
    while kill -0 "$1" 2>/dev/null; do sleep 1; done
    pid=$(cat "$2/cupsd.pid" 2>/dev/null) &&
      grep -qF "$2/etc/cupsd.conf" "/proc/$pid/cmdline" 2>/dev/null && kill -KILL "$pid"
    rm -f "$3"; rm -rf "$2"
  ' watchdog "$$" "$root" "$backend_conf" </dev/null >/dev/null 2>&1 & )

fail() {
  echo "with-private-cups: $*" >&2
  if [ -f "$root/log/error_log" ]; then
    echo "--- cupsd error_log ---" >&2
    tail -n 40 "$root/log/error_log" >&2
  fi
  exit 1
}

mkdir -p "$root"/{etc/ppd,spool,state,cache,tmp,log,ssl,pdf,backend-spool,raster}
socket=$root/cups.sock
# Filters run as lp and keep their temporary files here.
chown root:lp "$root/tmp"
chmod 1770 "$root/tmp"
# The raster queues' file devices are written by the unprivileged user too.
chown root:lp "$root/raster"
chmod 1770 "$root/raster"

cat >"$root/etc/cups-files.conf" <<EOF
ServerRoot $root/etc
RequestRoot $root/spool
StateDir $root/state
CacheDir $root/cache
TempDir $root/tmp
ServerKeychain $root/ssl
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
User lp
Group lp
SystemGroup root
FileDevice Yes
EOF

cat >"$backend_conf" <<EOF
Out $root/pdf
AnonDirName $root/pdf
Spool $root/backend-spool
Log $root/log
GSTmp $root/tmp
Grp root
LogType 3
EOF

# A free port: nothing answers on it now. Another process could still take it
# before cupsd does, so startup is checked and retried on a fresh port.
pick_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

start_cupsd() {
  local port=$1
  cat >"$root/etc/cupsd.conf" <<EOF
LogLevel info
MaxLogSize 0
Listen 127.0.0.1:$port
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy refuse-documents>
  <Limit Send-Document>
    AuthType Basic
    Require user varrick-nobody
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy refuse-jobs>
  <Limit Create-Job Print-Job Print-URI Validate-Job Send-Document>
    AuthType Basic
    Require user varrick-nobody
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  : >"$root/log/error_log"
  cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" </dev/null &
  cupsd_pid=$!
  echo "$cupsd_pid" >"$root/cupsd.pid"
  for _ in $(seq $((READY_SECONDS * 10))); do
    kill -0 "$cupsd_pid" 2>/dev/null || return 1
    # cupsd carries on without a port it could not bind: check that it has it.
    if [ -S "$socket" ] && grep -q "Listening to 127.0.0.1:$port" "$root/log/error_log" &&
       lpstat -h "127.0.0.1:$port" -r >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

port=""
for _ in 1 2 3 4 5; do
  candidate=$(pick_port)
  if start_cupsd "$candidate"; then port=$candidate; break; fi
  stop "$cupsd_pid"
  cupsd_pid=""
done
[ -n "$port" ] || fail "cupsd did not start"

export CUPS_SERVER=$socket
export CUPS_SERVERROOT=$root/etc
# All print into the same directory, so a job that should never have been
# taken shows. (A PPD queue draws a deprecation notice from lpadmin: not shown.)
add_queue() {
  lpadmin -p "$1" -v "cups-pdf:/$run_id" -P "$PPD" -o PageSize="$PAPER" -E "${@:2}" \
    2> >(grep -v deprecated >&2) || fail "could not add queue $1"
  cupsenable "$1" || fail "could not enable queue $1"
}
add_queue "$QUEUE"
add_queue "$REFUSING" -o printer-op-policy=refuse-jobs
add_queue "$REFUSING_DOCUMENTS" -o printer-op-policy=refuse-documents
add_queue "$REJECTING"
cupsreject -r "$REJECT_REASON" "$REJECTING" || fail "could not make $REJECTING reject jobs"
add_queue "$PAUSED"
cupsdisable -r "$PAUSE_REASON" "$PAUSED" || fail "could not pause $PAUSED"
# Raster queues: the driver's own dots, read back by the tests.
add_raster_queue() {  # name resolution paper
  lpadmin -p "$1" -v "file://$root/raster/$1.ras" -P "$RASTER_PPD" -o Resolution="$2" -o PageSize="$3" -E \
    2> >(grep -v deprecated >&2) || fail "could not add queue $1"
  cupsenable "$1" || fail "could not enable queue $1"
}
add_raster_queue VarrickRaster203 203dpi w288h432
add_raster_queue VarrickRaster300 300dpi Letter
add_raster_queue VarrickRaster600 600dpi Letter
add_raster_queue VarrickRaster100 100dpi Letter
# Queues on real drivers: the printer language their filters write, read back by the tests.
add_driver_queue() {  # name driver resolution paper
  lpadmin -p "$1" -v "file://$root/raster/$1.out" -m "drv:///sample.drv/$2" -o Resolution="$3" \
    -o PageSize="$4" -E 2> >(grep -v deprecated >&2) || fail "could not add queue $1"
  cupsenable "$1" || fail "could not enable queue $1"
}
add_driver_queue VarrickSampleZebra203 zebra.ppd 203dpi w144h72
add_driver_queue VarrickSampleDymo300 dymo.ppd 300dpi w162h288
add_driver_queue VarrickSampleLaserJet300 laserjet.ppd 300dpi A4
# Queues on printers on the network: raw-printer.py keeps what each job sends.
add_network_queue() {  # name [driver options...]
  local ports=$root/$1.port port=""
  : >"$ports"  # there to read before the listener writes it
  python3 "$(dirname "$0")/raw-printer.py" "$root/raster/$1.out" "$$" >"$ports" </dev/null &
  printer_pids+=($!)
  for _ in $(seq $((READY_SECONDS * 10))); do
    port=$(head -n 1 "$ports")
    [ -z "$port" ] || break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the printer of queue $1 did not start"
  lpadmin -p "$1" -v "socket://127.0.0.1:$port" "${@:2}" -E 2> >(grep -v deprecated >&2) ||
    fail "could not add queue $1"
  cupsenable "$1" || fail "could not enable queue $1"
}
add_network_queue VarrickSampleEpl203 -m drv:///sample.drv/zebraep2.ppd -o Resolution=203dpi -o PageSize=w288h432
add_network_queue VarrickTspl203 -P "$(dirname "$RASTER_PPD")/varrick-tspl.ppd"
# A driver that states no resolution at all, as some PostScript printers' do.
grep -v Resolution "$RASTER_PPD" >"$root/unstated.ppd"
lpadmin -p VarrickUnstated -v "file:///dev/null" -P "$root/unstated.ppd" -E 2> >(grep -v deprecated >&2) ||
  fail "could not add queue VarrickUnstated"
for _ in $(seq $((READY_SECONDS * 10))); do
  lpstat -a "$QUEUE" 2>/dev/null | grep -q "accepting requests" && break
  sleep 0.1
done
lpstat -a "$QUEUE" 2>/dev/null | grep -q "accepting requests" || fail "queue $QUEUE does not accept jobs"

export VARRICK_CUPS_QUEUE=$QUEUE
export VARRICK_CUPS_REJECTING=$REJECTING
export VARRICK_CUPS_REFUSING=$REFUSING
export VARRICK_CUPS_REFUSING_DOCUMENTS=$REFUSING_DOCUMENTS
export VARRICK_CUPS_PAUSED=$PAUSED
export VARRICK_CUPS_PDF_DIR=$root/pdf
export VARRICK_CUPS_PORT=$port
export VARRICK_CUPS_RASTER_DIR=$root/raster
export VARRICK_CUPS_EPL_QUEUE=VarrickSampleEpl203
export VARRICK_CUPS_TSPL_QUEUE=VarrickTspl203
# In the background, so that a signal to this script is handled at once.
"$@" <&0 &
command_pid=$!
set +e
wait "$command_pid"
status=$?
set -e
command_pid=""
exit "$status"
