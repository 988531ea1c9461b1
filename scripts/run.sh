#!/usr/bin/env bash
# Builds everything, starts the demo backend and the update channel on
# loopback with a freshly seeded database, and opens the desktop app against
# them. Closing the app stops both. With VARNIK_OFFER_UPDATE=1 the channel
# offers a newer signed build and the app runs from a copy in dev/update-demo/,
# which the update replaces and starts again.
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

app="$VARNIK_BUILD/host/platform/linux/varnik-desktop"
channel_folder=dev/update-channel
rm -rf "$channel_folder" && mkdir -p "$channel_folder"
if [[ ${VARNIK_OFFER_UPDATE:-} == 1 ]]; then
  bash scripts/update-offer.sh
  cp "$VARNIK_OFFER_BUILD/offer/"* "$channel_folder/"
  mkdir -p dev/update-demo
  cp "$app" dev/update-demo/varnik-desktop
  app="$VARNIK_ROOT/dev/update-demo/varnik-desktop"
else
  printf '7\n0.1.6\n0\n' > "$channel_folder/desktop-version.txt"
fi
# Paced, so that the download's progress can be watched on loopback.
"$VARNIK_BUILD/server/varnik-update-channel" --listen "$VARNIK_UPDATE_LISTEN" \
  --cert dev/tls/cert.pem --key dev/tls/key.pem --folder "$channel_folder" --pace-ms 8 \
  > dev/update-channel.log 2>&1 &
channel=$!
trap 'kill "$backend" "$channel" 2>/dev/null || true' EXIT
echo "update channel: $VARNIK_UPDATE_CHANNEL (log: dev/update-channel.log)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "no display: running under Xvfb" >&2
  exec_app=(xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session --)
else
  exec_app=()
fi
"${exec_app[@]}" "$app"
# After an update the new version runs on as its own process: keep serving it.
still_running() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    [[ $(readlink "$exe" 2>/dev/null) == "$app" ]] && return 0
  done
  return 1
}
while still_running; do
  sleep 1
done
