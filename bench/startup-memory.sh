#!/usr/bin/env bash
# Start-up and memory figures of the desktop host beside Chromium's app mode,
# under the same Xvfb and D-Bus session as the end-to-end suite. Needs a
# build (bash scripts/build.sh) and, for the baseline, apt-get install -y chromium.
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
export VARNIK_E2E_BUILD="${VARNIK_E2E_BUILD:-$VARNIK_BUILD}"
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  npx vite-node bench/startup-memory.ts
