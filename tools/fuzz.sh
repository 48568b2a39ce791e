#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a
# bounded time on a copy of its seed corpus. The selection target talks to an
# X server: run it with the test desktop up (tools/test.sh does). A crash fails the run and leaves
# its input in build/fuzz/crashes/; commit such an input to fuzz/corpus/<target>/
# as a regression case once it is fixed.
#
#   tools/fuzz.sh [--seconds N] [target...]     (default: 12 seconds each, every target)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=12
if [[ ${1:-} == --seconds ]]; then seconds=$2; shift 2; fi
targets=("$@")
(( ${#targets[@]} )) || targets=(protocol shortcuts proofs text properties selection)

tools/configure.sh fuzz
ninja -C build/fuzz "${targets[@]/#/fuzz_}"
mkdir -p build/fuzz/crashes
status=0
for target in "${targets[@]}"; do
  work=build/fuzz/corpus-$target
  mkdir -p "$work"
  cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  echo "fuzz_$target: ${seconds}s"
  if ! build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/crashes/"$target"- -print_final_stats=1 "$work" 2>build/fuzz/"$target".log; then
    tail -30 build/fuzz/"$target".log
    status=1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' build/fuzz/"$target".log || true
done
exit $status
