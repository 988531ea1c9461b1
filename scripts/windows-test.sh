#!/usr/bin/env bash
# Runs the Windows test programs under wine and Xvfb, each bounded in time,
# in a wine prefix of the Windows build's own. The network tests talk to
# peers on loopback started here, on ports the system picks. Takes the
# programs to run (paths inside the Windows build), all by default.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_WINDOWS_BUILD"
export WINEPREFIX="$VARNIK_WINDOWS_BUILD/wineprefix" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="

peers="$VARNIK_WINDOWS_BUILD/test-peers"
mkdir -p "$peers"
# wine's WinHTTP matches the address only against names, not against an IP
# address entry: the test certificates name 127.0.0.1 both ways.
for name in peer other; do
  [[ -f "$peers/$name.pem" ]] || openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 \
    -nodes -days 3650 -subj "/CN=$name" -addext "subjectAltName=DNS:localhost,DNS:127.0.0.1,IP:127.0.0.1" \
    -keyout "$peers/$name.key" -out "$peers/$name.pem" 2>/dev/null
done
wait_for_line() {  # file, pid: waits until the program wrote its first line
  for _ in $(seq 100); do
    [[ -s $1 ]] && return 0
    kill -0 "$2" 2>/dev/null || { cat "$1" >&2; return 1; }
    sleep 0.1
  done
  return 1
}
python3 "$VARNIK_ROOT/host/platform/windows/tests/tls_peer.py" "$peers/peer.pem" "$peers/peer.key" \
  > "$peers/tls-peer.log" 2>&1 &
peer=$!
trap 'kill "$peer" 2>/dev/null || true' EXIT
wait_for_line "$peers/tls-peer.log" "$peer"
peer_port=$(head -1 "$peers/tls-peer.log")
export VARNIK_TEST_PEER_ORIGIN="https://localhost:$peer_port"
export VARNIK_TEST_PEER_CERT_FILE="$peers/peer.pem" VARNIK_TEST_OTHER_CA_FILE="$peers/other.pem"

# The demo backend of the native build, with the development key and the
# test certificate, on a port of its own.
"$VARNIK_BUILD/server/varnik-demo-backend" --listen 127.0.0.1:0 --cert "$peers/peer.pem" \
  --key "$peers/peer.key" --envelope-key "$VARNIK_ROOT/dev/envelope.key" --db :memory: \
  > "$peers/demo-backend.log" 2>&1 &
backend=$!
trap 'kill "$peer" "$backend" 2>/dev/null || true' EXIT
wait_for_line "$peers/demo-backend.log" "$backend"
export VARNIK_TEST_DEMO_ORIGIN="$(grep -m1 "^https://" "$peers/demo-backend.log")"
export VARNIK_TEST_DEMO_CA_FILE="$peers/peer.pem"
export VARNIK_TEST_DEMO_KEY_FILE="$VARNIK_ROOT/dev/envelope.key"

# The answer faults and the update download faults of the native tests, one
# port each, listed before an empty line.
export VARNIK_TEST_FAULT_PEERS_FILE="$peers/fault-peers.jsonl"
"$VARNIK_BUILD/host/tests/varnik-fault-peers" > "$VARNIK_TEST_FAULT_PEERS_FILE" &
faults=$!
trap 'kill "$peer" "$backend" "$faults" 2>/dev/null || true' EXIT
export VARNIK_TEST_UPDATE_PEERS_FILE="$peers/update-peers.jsonl"
"$VARNIK_BUILD/host/tests/varnik-update-peers" > "$VARNIK_TEST_UPDATE_PEERS_FILE" &
updates=$!
trap 'kill "$peer" "$backend" "$faults" "$updates" 2>/dev/null || true' EXIT
for listed in "$VARNIK_TEST_FAULT_PEERS_FILE:$faults" "$VARNIK_TEST_UPDATE_PEERS_FILE:$updates"; do
  until grep -q '^$' "${listed%:*}"; do
    kill -0 "${listed##*:}" 2>/dev/null || exit 1
    sleep 0.1
  done
done

# The page script that gives the page its host handler over WebView2.
node --test --test-reporter=dot "$VARNIK_ROOT/host/platform/windows/tests/page_script_test.mjs"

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
