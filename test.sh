#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of each fuzz target (FUZZ_SECONDS each, default 60).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build (ASan + UBSan)"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzz smoke run"
./fuzz.sh "${FUZZ_SECONDS:-60}"
