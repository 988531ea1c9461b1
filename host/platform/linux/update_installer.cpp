#include "update_installer.h"

namespace varnik::linux_host {
namespace {

// Paths arrive as arguments, never inside the script text. The error file is
// created anew (never written through a link someone left in the shared
// folder) and the error shown with whichever desktop tool is present.
constexpr std::string_view kInstallerScript = R"sh(#!/bin/sh
pid="$1"; new="$2"; exe="$3"; self="$4"
fail() {
  err="${TMPDIR:-/tmp}/qx-update-error.txt"
  rm -f "$err"
  (set -C; printf '%s\n' "$1" > "$err") 2>/dev/null
  if command -v zenity >/dev/null 2>&1; then
    zenity --error --title='更新失败' --text="$1" >/dev/null 2>&1
  elif command -v notify-send >/dev/null 2>&1; then
    notify-send '更新失败' "$1" >/dev/null 2>&1
  elif command -v xmessage >/dev/null 2>&1; then
    xmessage -center "更新失败：$1" >/dev/null 2>&1
  fi
  rm -f "$self"
  exit 1
}
restore() {
  mv -f "$exe.qx-old" "$exe" 2>/dev/null
  fail "$1"
}
while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
sleep 0.6
# The old program is kept aside until the new one has started; a copy cut
# short leaves nothing beside the program.
{ ln -f "$exe" "$exe.qx-old" 2>/dev/null || cp -f "$exe" "$exe.qx-old"; } &&
  cp -f "$new" "$exe.qx-new" && chmod 755 "$exe.qx-new" && mv -f "$exe.qx-new" "$exe" ||
  { rm -f "$exe.qx-new" "$exe.qx-old"; fail '无法覆盖当前程序'; }
dir=$(dirname "$exe") && cd "$dir" || restore '路径无效'
# A program the system cannot run ends at once with a failure.
setsid "$exe" </dev/null >/dev/null 2>&1 &
started=$!
sleep 1
if ! kill -0 "$started" 2>/dev/null && ! wait "$started"; then
  restore '未能打开新程序'
fi
rm -f "$exe.qx-old" "$new" "$self"
)sh";

}  // namespace

std::string_view linux_installer_script() { return kInstallerScript; }

}  // namespace varnik::linux_host
