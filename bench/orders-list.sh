#!/usr/bin/env bash
# The orders list with 2,000 following orders in the real web view: time from
# the list request to the painted list, the host's share, one countdown tick.
# Needs a build; runs under the same Xvfb and D-Bus session as the e2e suite.
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
export VARNIK_E2E_BUILD="${VARNIK_E2E_BUILD:-$VARNIK_BUILD}"
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  npx vite-node bench/orders-list.ts
