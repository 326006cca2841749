#!/usr/bin/env bash
# Installs the ZPL tests' referee, a ZPL renderer from npm, into tests/zpl_referee/node_modules
# (kept out of git) at the versions its package-lock.json names. Test-only: nothing the
# programs run needs it. Debian's npm comes in when no npm is on the machine (a nodejs
# from elsewhere may carry its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
referee=$root/tests/zpl_referee
if ! command -v npm >/dev/null; then
  "$root/scripts/install-packages.sh" <(echo npm)
fi
# Again only when the lock has changed since the last install.
stamp=$referee/node_modules/.installed-lock.json
if ! cmp -s "$referee/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$referee" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$referee/package-lock.json" "$stamp"
fi
