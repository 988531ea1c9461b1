#!/usr/bin/env bash
# Downloads the same program from the loopback update channel through the
# host's update code (install_app_update with the installer left out: version
# file, streamed write, size and signature checks) and with curl writing the
# file, at several sizes; 1 MiB shows the fixed cost of the extra version-file
# request. Prints the median time of each, their ratio and the peak resident
# memory of each process. Needs a build (bash scripts/build.sh).
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
cd "$VARNIK_ROOT"
rounds="${1:-5}"
cmake --build "$VARNIK_BUILD" --target update_download_bench varnik-update-channel \
  varnik-sign-update >/dev/null

work="$(mktemp -d)"
mkdir -p "$work/channel"
"$VARNIK_BUILD/server/varnik-update-channel" --listen 127.0.0.1:0 --cert dev/tls/cert.pem \
  --key dev/tls/key.pem --folder "$work/channel" > "$work/origin" 2>/dev/null &
channel=$!
trap 'kill "$channel"; rm -rf "$work"' EXIT
until origin=$(grep -m1 '^https://' "$work/origin" 2>/dev/null); do sleep 0.1; done
# curl gets what the host trusts: the platform's roots and the loopback certificate.
cat /etc/ssl/certs/ca-certificates.crt dev/tls/cert.pem > "$work/roots.pem"

# Runs a command under GNU time: prints "seconds peak-KiB".
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(tail -1 "$work/peak")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%8s  %12s  %12s  %6s  %14s  %14s\n' size host-ms curl-ms ratio host-peak-MiB curl-peak-MiB
for mib in 1 16 64 192; do
  program="$work/channel/varnik-desktop.exe"
  { printf '\177ELF'; head -c $((mib * 1048576 - 4)) /dev/urandom; } > "$program"
  signature=$("$VARNIK_BUILD/host/varnik-sign-update" dev/update-signing.pem 8 "$program")
  printf '8\n0.%s\n0\n%s\n' "$mib" "$signature" > "$work/channel/desktop-version.txt"
  : > "$work/host" && : > "$work/curl"
  for ((round = 0; round < rounds; round++)); do
    rm -rf "$work/run" "$work/curl.out"
    measure "$VARNIK_BUILD/host/bench/update_download_bench" "$origin" dev/update-public.key \
      dev/tls/cert.pem "$work/run" >> "$work/host"
    measure curl -sS --fail --cacert "$work/roots.pem" -o "$work/curl.out" \
      "$origin/qxupdate/varnik-desktop.exe?v=8" >> "$work/curl"
    cmp -s "$program" "$work/run/data/updates/varnik-desktop.exe"
    cmp -s "$program" "$work/curl.out"
  done
  host_us=$(cut -d' ' -f1 "$work/host" | median)
  curl_us=$(cut -d' ' -f1 "$work/curl" | median)
  host_peak=$(cut -d' ' -f2 "$work/host" | sort -n | tail -1)
  curl_peak=$(cut -d' ' -f2 "$work/curl" | sort -n | tail -1)
  awk -v m="$mib" -v h="$host_us" -v c="$curl_us" -v hp="$host_peak" -v cp="$curl_peak" 'BEGIN {
    printf "%5d MiB  %12.1f  %12.1f  %6.2f  %14.1f  %14.1f\n", m, h / 1000, c / 1000, h / c, hp / 1024, cp / 1024 }'
done
