#!/usr/bin/env bash
# Runs every fuzz target for a while (default 300 s each) from its committed
# seed corpus, as many at once as there are cores (each fuzzer uses one);
# new inputs go to a scratch corpus in build/, crashes to build/fuzz/<target>/
# (commit a crash under fuzz/corpus/<target>/ once fixed).
# Usage: scripts/fuzz.sh [seconds] [target...]; needs the sanitizer build.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"
seconds=${1:-300}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(base64_strict envelope_open query_string request_path command_args version_file
  request_body)
at_once=$(nproc)

for target in "${targets[@]}"; do
  binary="$VARNIK_SANITIZE_BUILD/fuzz/${target}_fuzz"
  [[ -x $binary ]] || { echo "fuzz: $binary is missing; run scripts/test.sh or build fuzz_targets" >&2; exit 1; }
done

# One target's run; its summary line goes to build/fuzz/<target>/summary.
fuzz_one() {
  local target=$1
  local work="$VARNIK_ROOT/build/fuzz/$target"
  mkdir -p "$work/corpus"
  rm -f "$work/summary"
  local log="$work/run.log"
  # The JSON targets need inputs long enough to nest past any bound.
  local long=()
  [[ $target == envelope_open || $target == request_body ]] && long=(-max_len=262144)
  (cd "$work" && "$VARNIK_SANITIZE_BUILD/fuzz/${target}_fuzz" -max_total_time="$seconds" "${long[@]}" \
    -print_final_stats=1 -artifact_prefix="$work/" corpus "$VARNIK_ROOT/fuzz/corpus/$target") \
    > "$log" 2>&1 || { tail -40 "$log"; echo "fuzz: $target found a crash, input saved in $work/" >&2; return 1; }
  local runs size cover
  runs=$(grep -oP 'stat::number_of_executed_units:\s*\K\d+' "$log" | tail -1)
  size=$(find "$work/corpus" "$VARNIK_ROOT/fuzz/corpus/$target" -type f | wc -l)
  cover=$(grep -oP '#\d+\s+DONE\s+cov: \K\d+' "$log" | tail -1)
  echo "fuzz: $target ${seconds}s: ${runs:-?} executions, corpus ${size} inputs, coverage ${cover:-?}, no crash" \
    > "$work/summary"
}

failed=0
running=0
for target in "${targets[@]}"; do
  if ((running >= at_once)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
for target in "${targets[@]}"; do
  cat "$VARNIK_ROOT/build/fuzz/$target/summary" 2>/dev/null || true
done
exit "$failed"
