#!/usr/bin/env bash
# Installs the desktop component into a fresh prefix (with a blank in its
# name) and checks what a desktop needs to list and show the program.
# Usage: install_test.sh BUILD_FOLDER ICON_FOLDER APP_ID
set -euo pipefail
build=$1 icons=$2 app_id=$3
prefix="$(mktemp -d)/varnik prefix"
trap 'rm -rf "$(dirname "$prefix")"' EXIT
cmake --install "$build" --prefix "$prefix" --component desktop >/dev/null

fail() { echo "install: $*" >&2; exit 1; }
[[ -x $prefix/bin/varnik-desktop ]] || fail "no program in bin/"
for size in 32 128 256; do
  installed="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  cmp -s "$installed" "$icons/varnik-$size.png" || fail "icon ${size}x$size missing or different"
done
found=$(cd "$prefix/share/icons/hicolor" && find . -name '*.png' | sort | tr '\n' ' ')
[[ $found == "./128x128/apps/$app_id.png ./256x256/apps/$app_id.png ./32x32/apps/$app_id.png " ]] \
  || fail "unexpected icon files: $found"

entry="$prefix/share/applications/$app_id.desktop"
[[ -f $entry ]] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop entry does not validate"
fi
grep -qxF "Exec=\"$prefix/bin/varnik-desktop\"" "$entry" || fail "Exec does not name the installed program"
grep -qxF "Icon=$app_id" "$entry" || fail "Icon does not name the installed icon"
grep -qxF "Name=VarnikCRM" "$entry" || fail "wrong Name"

# A prefix the entry could not quote is refused before anything is written.
bad="$(dirname "$prefix")/bad\$prefix"
! cmake --install "$build" --prefix "$bad" --component desktop >/dev/null 2>&1 \
  || fail "a prefix with \$ was accepted"
[[ ! -e $bad ]] || fail "a refused prefix was written to"
echo "install: program, icons and desktop entry under $prefix"
