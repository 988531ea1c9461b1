#!/usr/bin/env bash
# A busy employee's everyday interactions in the real web view, each timed from
# the input to the painted result with the backend's and the host's shares, and
# the typing echo in the order entry box.
# Needs a build; runs under the same Xvfb and D-Bus session as the e2e suite.
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
export VARNIK_E2E_BUILD="${VARNIK_E2E_BUILD:-$VARNIK_BUILD}"
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  npx vite-node bench/interactions.ts
