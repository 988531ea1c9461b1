#!/usr/bin/env bash
# Cross-builds the Windows program and its test programs with mingw-w64 into
# build/windows, after the native build (whose asset generator and icon the
# Windows build uses).
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"

# WebView2's SDK, restored by the .NET SDK from the pinned project file into
# the build folder (the project is copied there so that the restore writes
# nothing beside the sources).
sdk_project="$VARNIK_ROOT/cmake/webview2/WebView2Sdk.csproj"
sdk_version=$(sed -n 's/.*Include="Microsoft.Web.WebView2" Version="\([^"]*\)".*/\1/p' "$sdk_project")
sdk_root="$VARNIK_ROOT/build/webview2-sdk"
sdk_include="$sdk_root/packages/microsoft.web.webview2/$sdk_version/build/native/include"
if [[ ! -f $sdk_include/WebView2.h ]]; then
  command -v dotnet >/dev/null || { echo "windows-build: the .NET SDK (dotnet) is needed" >&2; exit 1; }
  mkdir -p "$sdk_root"
  cp "$sdk_project" "$sdk_root/"
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1 \
    dotnet restore "$sdk_root/WebView2Sdk.csproj" --packages "$sdk_root/packages" >/dev/null
fi

cmake -S . -B "$VARNIK_WINDOWS_BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  -DVARNIK_EMBED_ASSETS_TOOL="$VARNIK_BUILD/host/varnik_embed_assets" \
  -DVARNIK_ICON_FILE="$VARNIK_BUILD/icons/generated/varnik.ico" \
  -DVARNIK_WEBVIEW2_INCLUDE_DIR="$sdk_include" \
  "${VARNIK_CACHE_ARGS[@]}" \
  "${VARNIK_DEV_SETTINGS_ARGS[@]}" >/dev/null
cmake --build "$VARNIK_WINDOWS_BUILD" -j"$(nproc)" --target varnik-desktop wire_tests host_tests \
  windows_layer_tests windows_network_tests windows_window_probe
