#!/usr/bin/env bash
# Runs the Windows test programs under wine and Xvfb, each bounded in time,
# in a wine prefix of the Windows build's own. The network tests talk to
# peers on loopback started here, on ports the system picks. Takes the
# programs to run (paths inside the Windows build), all by default.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_WINDOWS_BUILD"
export WINEPREFIX="$VARNIK_WINDOWS_BUILD/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

peers="$VARNIK_WINDOWS_BUILD/test-peers"
mkdir -p "$peers"
for name in peer other; do
  [[ -f "$peers/$name.pem" ]] || openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 \
    -nodes -days 3650 -subj "/CN=$name" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$peers/$name.key" -out "$peers/$name.pem" 2>/dev/null
done
coproc PEER { exec python3 "$VARNIK_ROOT/host/platform/windows/tests/tls_peer.py" \
  "$peers/peer.pem" "$peers/peer.key"; }
trap 'kill "$PEER_PID" 2>/dev/null || true' EXIT
read -r peer_port <&"${PEER[0]}"
export VARNIK_TEST_PEER_ORIGIN="https://localhost:$peer_port"
export VARNIK_TEST_PEER_CERT_FILE="$peers/peer.pem" VARNIK_TEST_OTHER_CA_FILE="$peers/other.pem"

programs=(wire/wire_tests.exe host/tests/host_tests.exe host/platform/windows/windows_layer_tests.exe
  host/platform/windows/windows_network_tests.exe)
# The executable itself, run last; with arguments, only the test programs named.
export VARNIK_ROOT VARNIK_WINDOWS_PROGRAM=host/platform/windows/varnik-desktop.exe
(($#)) && programs=("$@") && VARNIK_WINDOWS_PROGRAM=""
xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
  failed=0
  for program in "$@"; do
    timeout 180 wine "$program" --gtest_brief=1 || { echo "windows: $program failed"; failed=1; }
  done
  if [[ -n $VARNIK_WINDOWS_PROGRAM ]]; then
    timeout 120 bash "$VARNIK_ROOT/host/platform/windows/tests/program_test.sh" "$VARNIK_WINDOWS_PROGRAM" \
      || { echo "windows: the program failed"; failed=1; }
  fi
  wineserver -k || true
  exit $failed' bash "${programs[@]}"
