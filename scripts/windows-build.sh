#!/usr/bin/env bash
# Cross-builds the Windows program and its test programs with mingw-w64 into
# build/windows, after the native build (whose asset generator and icon the
# Windows build uses).
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"
cmake -S . -B "$VARNIK_WINDOWS_BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  -DVARNIK_EMBED_ASSETS_TOOL="$VARNIK_BUILD/host/varnik_embed_assets" \
  -DVARNIK_ICON_FILE="$VARNIK_BUILD/icons/generated/varnik.ico" \
  "${VARNIK_CACHE_ARGS[@]}" \
  "${VARNIK_DEV_SETTINGS_ARGS[@]}" >/dev/null
cmake --build "$VARNIK_WINDOWS_BUILD" -j"$(nproc)" --target varnik-desktop wire_tests host_tests \
  windows_layer_tests windows_network_tests
