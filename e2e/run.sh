#!/usr/bin/env bash
# Drives the real app under Xvfb with a D-Bus session against the demo
# backend; ends with one line "e2e: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
export VARNIK_E2E_BUILD="${VARNIK_E2E_BUILD:-$VARNIK_BUILD}"
export NO_AT_BRIDGE=1
report="$(mktemp --suffix=.json)"
trap 'rm -f "$report"' EXIT
rm -rf build/e2e-shots build/e2e-logs
# The newer signed build the self-update scenario installs (built once; the
# compiler cache supplies every unchanged object).
bash scripts/update-offer.sh || echo "update offer: build failed" >&2

xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- \
  npx vitest run --config e2e/vitest.config.ts \
  --reporter=default --reporter=json --outputFile.json="$report"
status=$?

read -r passed failed < <(node -e '
  try {
    const r = require(process.argv[1]);
    // A file that failed before its tests ran counts once.
    console.log(r.numPassedTests, r.numFailedTests || r.numFailedTestSuites);
  } catch { console.log(0, 0); }' "$report")
if ((status != 0 && failed == 0)); then
  failed=1
fi
echo "screenshots: $VARNIK_ROOT/build/e2e-shots (logs: build/e2e-logs)"
echo "e2e: $passed passed, $failed failed"
((status == 0 && failed == 0))
