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
while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
sleep 0.6
cp -f "$new" "$exe.qx-new" && chmod 755 "$exe.qx-new" && mv -f "$exe.qx-new" "$exe" || fail '无法覆盖当前程序'
dir=$(dirname "$exe") && cd "$dir" || fail '路径无效'
[ -x "$exe" ] || fail '未能打开新程序'
setsid "$exe" </dev/null >/dev/null 2>&1 &
rm -f "$new" "$self"
)sh";

}  // namespace

std::string_view linux_installer_script() { return kInstallerScript; }

}  // namespace varnik::linux_host
