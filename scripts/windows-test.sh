#!/usr/bin/env bash
# Runs the Windows test programs under wine and Xvfb, each bounded in time,
# in a wine prefix of the Windows build's own.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_WINDOWS_BUILD"
export WINEPREFIX="$VARNIK_WINDOWS_BUILD/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
programs=(wire/wire_tests.exe host/tests/host_tests.exe host/platform/windows/windows_layer_tests.exe)
xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
  failed=0
  for program in "$@"; do
    timeout 180 wine "$program" --gtest_brief=1 || { echo "windows: $program failed"; failed=1; }
  done
  wineserver -k || true
  exit $failed' bash "${programs[@]}"
