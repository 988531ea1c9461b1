#!/usr/bin/env bash
# Builds the UI and the native programs against the development settings.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"
bash scripts/setup.sh
source scripts/env.sh  # again: setup may have just installed the compiler cache
bash scripts/dev-settings.sh
npx vite build --logLevel warn
cmake -S . -B "$VARNIK_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNIK_ALLOW_AUTOMATION=ON \
  "${VARNIK_CACHE_ARGS[@]}" \
  -DVARNIK_BACKEND_ORIGIN="$VARNIK_DEMO_ORIGIN" \
  -DVARNIK_ENVELOPE_KEY_FILE="$VARNIK_ROOT/dev/envelope.key" \
  -DVARNIK_EXTRA_CA_FILE="$VARNIK_ROOT/dev/tls/cert.pem" \
  -DVARNIK_UPDATE_ORIGIN="$VARNIK_UPDATE_CHANNEL" \
  -DVARNIK_UPDATE_PUBLIC_KEY_FILE="$VARNIK_ROOT/dev/update-public.key" >/dev/null
cmake --build "$VARNIK_BUILD" -j"$(nproc)"
