#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer), replays the saved reproducers of earlier findings, then runs every
# target side by side for a bounded time; any finding fails the run.
#   fuzz/run.sh [seconds per target] [build folder]
# Each target's log, final statistics and any crash-, leak- or timeout- input
# stay in <build folder>/fuzz-work/<target>/.
#
# The whole-run targets (veskalor, fosmcalc, boldpick) take inputs of up to
# 64 KB. Their runs are bounded by work budgets counted in cases, sets and
# solver iterations, never in seconds, so a run costs well under a second here
# and the timeout only catches a run that does not end. veskalor's target
# keeps the inputs that cost the most solver iterations per kilobyte in
# fuzz-work/veskalor_fuzz/slow/; the slowest is named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}
CXX=clang++-14 cmake -S . -B "$build" -DVSK_FUZZ=ON -DVSK_SANITIZE=ON -DVSK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target fuzz_targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
root=$PWD
status=0
timeout=30
whole_runs=" veskalor_fuzz fosmcalc_fuzz boldpick_fuzz "

# Reproducers of earlier findings run first, once each.
for exe in "$build"/fuzz/*_fuzz; do
  name=$(basename "$exe")
  saved=(fuzz/regressions/"${name%_fuzz}"/*)
  [ -e "${saved[0]}" ] || continue
  if ! "$exe" -timeout=$timeout "${saved[@]}" >"$build/fuzz-replay-$name.txt" 2>&1; then
    echo "fuzz $name: a saved reproducer still fails"; tail -n 40 "$build/fuzz-replay-$name.txt"; status=1
  fi
done

pids=()
names=()
for exe in "$build"/fuzz/*_fuzz; do
  name=$(basename "$exe")
  work="$build/fuzz-work/$name"
  rm -rf "$work" && mkdir -p "$work/corpus"
  seeds="fuzz/corpus/${name%_fuzz}"
  [ -d "$seeds" ] || seeds=""
  lengths=()
  [[ $whole_runs == *" $name "* ]] && lengths=(-max_len=65536)
  (cd "$work" && nice "$root/$exe" -max_total_time="$seconds" -timeout=$timeout "${lengths[@]}" -rss_limit_mb=2048 \
     -print_final_stats=1 corpus ${seeds:+"$root/$seeds"} >log.txt 2>&1) &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  log="$build/fuzz-work/${names[$i]}/log.txt"
  if wait "${pids[$i]}"; then
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    speed=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
    coverage=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')
    echo "fuzz ${names[$i]}: no finding ($runs runs, $speed exec/s, $coverage)"
    slow="$build/fuzz-work/${names[$i]}/slow"
    if [ -d "$slow" ]; then
      slowest=$(ls "$slow" | tail -n 1)
      echo "fuzz ${names[$i]}: slowest input $slow/$slowest ($(wc -c <"$slow/$slowest") bytes)"
    fi
  else
    echo "fuzz ${names[$i]}: FINDING"; tail -n 60 "$log"; status=1
  fi
done
exit $status
