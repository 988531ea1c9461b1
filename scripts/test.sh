#!/usr/bin/env bash
# Runs every check and test: formatting, linters, type check, the native
# tests, the UI tests and the end-to-end suite. Ends with one summary line.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"
bash scripts/build.sh

echo "== format and lint"
mapfile -t native_sources < <(git ls-files -co --exclude-standard -- 'host/*' 'wire/*' 'server/*' \
  | grep -E '\.(cpp|h|hpp)$')
clang-format --dry-run -Werror "${native_sources[@]}"
run-clang-tidy-14 -quiet -p "$VARNIK_BUILD" -j "$(nproc)" "$VARNIK_ROOT/(wire|host|server)/.*\.cpp$" \
  > "$VARNIK_BUILD/clang-tidy.log" 2>&1 || { grep -E "(warning|error):" "$VARNIK_BUILD/clang-tidy.log"; exit 1; }
npx prettier --check --log-level warn --no-error-on-unmatched-pattern client e2e bench
npx eslint --max-warnings 0 --no-error-on-unmatched-pattern client e2e bench
npx tsc --noEmit -p tsconfig.json

echo "== native tests"
(cd "$VARNIK_BUILD" && ctest --output-on-failure -j"$(nproc)") | tee "$VARNIK_BUILD/ctest.log"
native_passed=$(grep -oP 'tests failed out of \K\d+' "$VARNIK_BUILD/ctest.log" | tail -1)

echo "== UI tests"
TZ=America/Los_Angeles npx vitest run --reporter=default --reporter=json --outputFile.json="$VARNIK_BUILD/vitest.json"
ui_passed=$(node -e 'const r=require(process.argv[1]);console.log(r.numPassedTests)' \
  "$VARNIK_BUILD/vitest.json")

e2e_passed=0
if [[ -f e2e/run.sh ]]; then
  echo "== end to end"
  bash e2e/run.sh | tee "$VARNIK_BUILD/e2e.log"
  e2e_passed=$(grep -oP '^e2e: \K\d+(?= passed)' "$VARNIK_BUILD/e2e.log" | tail -1)
fi

echo "native ${native_passed}, UI ${ui_passed}, end to end ${e2e_passed}"
echo "all: $((native_passed + ui_passed + e2e_passed)) passed, 0 failed"
