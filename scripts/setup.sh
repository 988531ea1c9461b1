#!/usr/bin/env bash
# Installs what building, running and testing need, without prompts.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make pkg-config git openssl ca-certificates
  libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libbrotli-dev libsqlite3-dev zlib1g-dev
  libcpp-httplib-dev libsecret-1-dev libgtk-3-dev libwebkit2gtk-4.1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy
  clang libclang-rt-14-dev
  xvfb xauth dbus-x11 fonts-noto-cjk webkit2gtk-driver imagemagick procps
  sqlite3 xdotool x11-utils ccache librsvg2-common desktop-file-utils
  libsimdjson-dev python3
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine64 wine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  # Other builds on the same machine may install at the same moment.
  flock /tmp/varnik-apt.lock "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive flock /tmp/varnik-apt.lock \
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

command -v node >/dev/null || { echo "setup: Node.js 20 or newer is required" >&2; exit 1; }
if [[ ! -d node_modules || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund
fi
