#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (coverage, ASan, UBSan) and runs each one, side by side, for the given
# number of seconds (default 600), starting from its seed corpus. An input that finds a fault is kept in
# fuzz/regressions/<target>/, where the test suite replays it from then on.
#   ./fuzz.sh [SECONDS] [TARGET...]      targets: image settings path write patch tiled recovery clipboard
#                                        (default: all eight)
# With FUZZ_WORKERS=N each target runs as N processes at once (libFuzzer's fork mode), for the long runs.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(image settings path write patch tiled recovery clipboard)
./setup.sh test
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTOLVANE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "${targets[@]/%/_fuzz}"

declare -A max_len=([image]=4096 [settings]=4500 [path]=1024 [write]=512 [patch]=2048 [tiled]=4096 [recovery]=8192 [clipboard]=4096)
workers=()
[ -n "${FUZZ_WORKERS:-}" ] && workers=(-fork="$FUZZ_WORKERS")
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus-$target" "fuzz/regressions/$target"
  build-fuzz/fuzz/${target}_fuzz "build-fuzz/corpus-$target" "fuzz/corpus/$target" -max_total_time="$seconds" \
    -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="fuzz/regressions/$target/" \
    -print_final_stats=1 "${workers[@]}" >"build-fuzz/$target.log" 2>&1 &
done
wait || true

status=0
for target in "${targets[@]}"; do
  if ((${#workers[@]})); then  # fork mode: the last progress line counts the executions of all processes
    runs=$(grep -oE '^#[0-9]+:' "build-fuzz/$target.log" | tail -1 | tr -d '#:')
    echo "$target: ${runs:-?} executions in ${seconds}s by $FUZZ_WORKERS processes ($((${runs:-0} / seconds))/s)"
  else
    runs=$(grep -E '^stat::number_of_executed_units' "build-fuzz/$target.log" | awk '{print $2}')
    echo "$target: ${runs:-?} executions in ${seconds}s ($(grep -E '^#[0-9]+.*DONE' "build-fuzz/$target.log" | grep -oE 'exec/s: [0-9]+' || echo 'no DONE line'))"
  fi
  if grep -q -E 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:|deadly signal|oom/timeout/crash: ([1-9]|[0-9]+/[1-9]|[0-9]+/[0-9]+/[1-9])' \
    "build-fuzz/$target.log"; then
    echo "!! $target found a fault; see build-fuzz/$target.log and fuzz/regressions/$target/"
    status=1
  fi
done
exit $status
