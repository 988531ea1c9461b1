#!/usr/bin/env bash
# Runs every check and test: formatting, linters, type check, the native
# tests (also under AddressSanitizer and UndefinedBehaviorSanitizer), the fuzz
# targets for a short while, the demo backend under load and under slow and
# hostile clients, the UI tests and the end-to-end suite. Each stage prints
# its time; ends with one summary line.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$VARNIK_ROOT"

stage_name=""
stage_started=$SECONDS
stage() {
  [[ -n $stage_name ]] && echo "== $stage_name done ($((SECONDS - stage_started)) s)"
  stage_name=$1
  stage_started=$SECONDS
  [[ -n $stage_name ]] && echo "== $stage_name"
  return 0
}

stage "build"
bash scripts/build.sh

stage "format and lint"
mapfile -t native_sources < <(git ls-files -co --exclude-standard -- 'host/*' 'wire/*' 'server/*' 'fuzz/*' 'icons/*' \
  | grep -E '\.(cpp|h|hpp)$')
clang-format --dry-run -Werror "${native_sources[@]}"
run-clang-tidy-14 -quiet -p "$VARNIK_BUILD" -j "$(nproc)" "$VARNIK_ROOT/(wire|host|server|icons)/.*\.cpp$" \
  > "$VARNIK_BUILD/clang-tidy.log" 2>&1 || { grep -E "(warning|error):" "$VARNIK_BUILD/clang-tidy.log"; exit 1; }
npx prettier --check --log-level warn --no-error-on-unmatched-pattern client e2e bench
npx eslint --max-warnings 0 --no-error-on-unmatched-pattern client e2e bench
npx tsc --noEmit -p tsconfig.json

stage "native tests"
(cd "$VARNIK_BUILD" && ctest --output-on-failure -j"$(nproc)") | tee "$VARNIK_BUILD/ctest.log"
native_passed=$(grep -oP 'tests failed out of \K\d+' "$VARNIK_BUILD/ctest.log" | tail -1)

# Only the test programs and the fuzz targets, built by clang in their own
# folder; any sanitizer finding ends its test with a failure.
stage "sanitizer build"
cmake -S . -B "$VARNIK_SANITIZE_BUILD" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DVARNIK_SANITIZE=ON -DVARNIK_FUZZ=ON \
  -DVARNIK_BACKEND_ORIGIN="$VARNIK_DEMO_ORIGIN" \
  -DVARNIK_ENVELOPE_KEY_FILE="$VARNIK_ROOT/dev/envelope.key" \
  -DVARNIK_EXTRA_CA_FILE="$VARNIK_ROOT/dev/tls/cert.pem" >/dev/null
cmake --build "$VARNIK_SANITIZE_BUILD" -j"$(nproc)" --target wire_tests host_tests server_tests fuzz_targets

stage "native tests under sanitizers"
# AddressSanitizer's frames are several times larger than the plain build's, so
# printing a tree at the allowed 1,024 levels needs more than the default stack
# (raised for the sanitized programs only, not for the stages after them).
(ulimit -s 65536 && cd "$VARNIK_SANITIZE_BUILD" && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)") \
  | tee "$VARNIK_SANITIZE_BUILD/ctest.log"
sanitized_passed=$(grep -oP 'tests failed out of \K\d+' "$VARNIK_SANITIZE_BUILD/ctest.log" | tail -1)

stage "fuzz targets (30 s each)"
(ulimit -s 65536 && bash scripts/fuzz.sh 30) | tee "$VARNIK_SANITIZE_BUILD/fuzz.log"
fuzz_passed=$(grep -c 'no crash$' "$VARNIK_SANITIZE_BUILD/fuzz.log")

stage "Windows cross-build (mingw-w64)"
bash scripts/windows-build.sh
ls -l "$VARNIK_WINDOWS_BUILD/host/platform/windows/varnik-desktop.exe"

stage "Windows tests under wine"
bash scripts/windows-test.sh | tee "$VARNIK_WINDOWS_BUILD/wine-tests.log"
windows_passed=$(grep -oP '(\[  PASSED  \] |windows program: )\K\d+' "$VARNIK_WINDOWS_BUILD/wine-tests.log" \
  | awk '{s += $1} END {print s + 0}')

stage "demo backend under load (50 clients)"
"$VARNIK_BUILD/server/server-load-bench" 50 3

stage "demo backend soak: valid, slow and hostile clients (60 s)"
"$VARNIK_BUILD/server/server-soak" 60

stage "UI tests"
TZ=America/Los_Angeles npx vitest run --reporter=default --reporter=json --outputFile.json="$VARNIK_BUILD/vitest.json"
ui_passed=$(node -e 'const r=require(process.argv[1]);console.log(r.numPassedTests)' \
  "$VARNIK_BUILD/vitest.json")

e2e_passed=0
if [[ -f e2e/run.sh ]]; then
  stage "end to end"
  bash e2e/run.sh | tee "$VARNIK_BUILD/e2e.log"
  e2e_passed=$(grep -oP '^e2e: \K\d+(?= passed)' "$VARNIK_BUILD/e2e.log" | tail -1)
fi

stage ""
echo "native ${native_passed}, under sanitizers ${sanitized_passed}, Windows ${windows_passed}," \
  "fuzz targets ${fuzz_passed}," \
  "UI ${ui_passed}, end to end ${e2e_passed}; whole run $((SECONDS / 60)) min $((SECONDS % 60)) s"
echo "all: $((native_passed + sanitized_passed + windows_passed + fuzz_passed + ui_passed + e2e_passed)) passed, 0 failed"
