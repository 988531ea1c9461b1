#!/usr/bin/env bash
# The Windows program itself under wine, inside the X display of the caller:
# its window appears with its title, keeps its minimum size and, as wine has
# no WebView2 runtime, says so in Chinese (checked from outside by
# windows_window_probe.exe); a second start hands over to it and exits,
# leaving one process. (Without a window manager Xvfb cannot minimise
# the window, so its coming back is not observable here.)
set -euo pipefail
program="$1"
checks=0
fail() { echo "windows program: $1"; exit 1; }
# wine names each Windows process by its program path alone.
count_running() { pgrep -fc -- "^[^ ]*$(basename "$program")\$" || true; }

wine "$program" &
first=$!
trap 'kill "$first" 2>/dev/null || true' EXIT
window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --name '^VarnikCRM$' 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.2
done
[[ -n $window ]] || fail "no window titled VarnikCRM"
checks=$((checks + 1))

timeout 60 wine "$(dirname "$program")/windows_window_probe.exe" --gtest_brief=1 \
  || fail "the window probe failed"
checks=$((checks + 1))

timeout 60 wine "$program" || fail "the second start did not end by itself"
sleep 1
[[ $(count_running) -eq 1 ]] || fail "$(count_running) processes after a second start"
kill -0 "$first" 2>/dev/null || fail "the first process ended"
checks=$((checks + 1))
echo "windows program: $checks checks passed"
