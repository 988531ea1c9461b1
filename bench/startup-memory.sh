#!/usr/bin/env bash
# Start-up and memory figures of the desktop host beside a minimal WebKit window,
# under the same Xvfb and D-Bus session as the end-to-end suite. Needs a
# build (the host, the demo backend, and the bench/startup helpers) and, for
# the Chromium baseline, apt-get install -y chromium.
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
export VARNIK_E2E_BUILD="${VARNIK_E2E_BUILD:-$VARNIK_BUILD}"
# No NO_AT_BRIDGE: the accessibility helpers a user's start brings up are counted.
exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  npx vite-node bench/startup-memory.ts
