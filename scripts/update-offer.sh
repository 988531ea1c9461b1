#!/usr/bin/env bash
# Builds the same sources once more as a newer version (code 8, "0.1.7") in
# its own folder (the unchanged objects come from the compiler cache) and
# signs it with the development key. Leaves the program and its version file
# in build/update-offer/offer/ for the update channel.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"
code=8
name=0.1.7
cmake -S . -B "$VARNIK_OFFER_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNIK_ALLOW_AUTOMATION=ON \
  "${VARNIK_CACHE_ARGS[@]}" \
  "${VARNIK_DEV_SETTINGS_ARGS[@]}" \
  -DVARNIK_VERSION_CODE="$code" -DVARNIK_VERSION_NAME="$name" >/dev/null
cmake --build "$VARNIK_OFFER_BUILD" -j"$(nproc)" --target varnik-desktop >/dev/null

offer="$VARNIK_OFFER_BUILD/offer"
mkdir -p "$offer"
cp "$VARNIK_OFFER_BUILD/host/platform/linux/varnik-desktop" "$offer/varnik-desktop.exe"
signature=$("$VARNIK_BUILD/host/varnik-sign-update" dev/update-signing.pem "$code" \
  "$offer/varnik-desktop.exe")
# Line 3 is always written, so the signature is always line 4.
printf '%s\n%s\n0\n%s\n' "$code" "$name" "$signature" > "$offer/desktop-version.txt"
echo "update offer: $name (code $code) in $offer"
