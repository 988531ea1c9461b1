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
  "${VARNIK_DEV_SETTINGS_ARGS[@]}" >/dev/null
cmake --build "$VARNIK_BUILD" -j"$(nproc)"
