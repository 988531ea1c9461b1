#!/usr/bin/env bash
# The way of one big answer from the backend to the page, step by step, in the
# real web view: the 2,000-order list and answers of 1, 4 and 16 MiB.
# Needs a build; runs under the same Xvfb and D-Bus session as the e2e suite.
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
export VARNIK_E2E_BUILD="${VARNIK_E2E_BUILD:-$VARNIK_BUILD}"
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  npx vite-node bench/answer-path.ts
