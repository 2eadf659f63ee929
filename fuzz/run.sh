#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs each for a bounded time; any finding fails the run.
#   fuzz/run.sh [seconds per target] [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}
CXX=clang++-14 cmake -S . -B "$build" -DVSK_FUZZ=ON -DVSK_SANITIZE=ON -DVSK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target fuzz_targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
pids=()
names=()
for exe in "$build"/fuzz/*_fuzz; do
  name=$(basename "$exe")
  work="$build/fuzz-work/$name"
  rm -rf "$work" && mkdir -p "$work/corpus"
  seeds="fuzz/corpus/${name%_fuzz}"
  [ -d "$seeds" ] || seeds=""
  (cd "$work" && "$OLDPWD/$exe" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
     -print_final_stats=1 corpus ${seeds:+"$OLDPWD/$seeds"} >log.txt 2>&1) &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: no finding ($(grep -E 'stat::number_of_executed_units' "$build/fuzz-work/${names[$i]}/log.txt" | awk '{print $2}') runs)"
  else
    echo "fuzz ${names[$i]}: FINDING"; tail -n 40 "$build/fuzz-work/${names[$i]}/log.txt"; status=1
  fi
done
exit $status
