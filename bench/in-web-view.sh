#!/usr/bin/env bash
# Runs one benchmark script (a path under bench/) against the real app, under
# the same Xvfb and D-Bus session as the e2e suite. Needs a build.
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
export VARNIK_E2E_BUILD="${VARNIK_E2E_BUILD:-$VARNIK_BUILD}"
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- npx vite-node "$1"
