#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (coverage, ASan, UBSan) and runs each one for the given number of
# seconds (default 600), starting from its seed corpus. A crashing input is kept in fuzz/regressions/<target>/,
# where the test suite replays it from then on.
#   ./fuzz.sh [SECONDS] [TARGET...]      targets: image settings path (default: all)
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(image settings path)
./setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTOLVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "${targets[@]/%/_fuzz}"
status=0
for target in "${targets[@]}"; do
  work=build-fuzz/corpus-$target
  mkdir -p "$work" "fuzz/regressions/$target"
  echo "== $target: ${seconds}s"
  if ! build-fuzz/fuzz/${target}_fuzz "$work" "fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -artifact_prefix="fuzz/regressions/$target/" -print_final_stats=1 2>&1 |
       tee "build-fuzz/$target.log" | grep -E '^(#[0-9]+.*(DONE|pulse)|==[0-9]+==ERROR|SUMMARY|stat::)'; then
    :
  fi
  grep -q -E 'ERROR: (libFuzzer|AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer)|runtime error' \
    "build-fuzz/$target.log" && { echo "!! $target found a fault; see build-fuzz/$target.log"; status=1; }
done
exit $status
