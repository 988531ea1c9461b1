#!/usr/bin/env bash
# Builds everything, starts the demo backend on loopback with a freshly seeded
# database, and opens the desktop app against it. Closing the app stops both.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"
bash scripts/build.sh

rm -f dev/demo.sqlite
"$VARNIK_BUILD/server/varnik-demo-backend" --listen "$VARNIK_DEMO_LISTEN" \
  --cert dev/tls/cert.pem --key dev/tls/key.pem --envelope-key dev/envelope.key \
  --db dev/demo.sqlite > dev/demo-backend.log 2>&1 &
backend=$!
trap 'kill "$backend" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q "^https://" dev/demo-backend.log 2>/dev/null && break
  kill -0 "$backend" 2>/dev/null || { cat dev/demo-backend.log >&2; exit 1; }
  sleep 0.1
done
echo "demo backend: $VARNIK_DEMO_ORIGIN (log: dev/demo-backend.log)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "no display: running under Xvfb" >&2
  exec_app=(xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session --)
else
  exec_app=()
fi
"${exec_app[@]}" "$VARNIK_BUILD/host/platform/linux/varnik-desktop"
