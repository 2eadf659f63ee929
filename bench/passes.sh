#!/usr/bin/env bash
# What bounds veskalor's passes: the reader alone, the whole run on one
# thread and on every thread, against an earlier build in the same run.
#
#   bench/passes.sh --old-build DIR [--analysis-sets N] [--design-sets N]
#                   [--repeats N] [--build DIR] [--callgrind-sets N]
#
# Builds this tree in Release (veskalor, casegen, readerrate) into
# build-bench/ (or DIR) and generates the mix of bench/run.sh (10 sets per
# case, 100 kinds of case): an ANALYSIS file of 100,000 sets and a DESIGN file
# of 10,000 by default. Then, per file, runs of the old build's veskalor and
# this one's, on every hardware thread and with --threads 1, alternate
# REPEATS times (5 by default), so that all see the same load of the shared
# machine; the median seconds, sets per second and peak resident memory of
# each, the speed-up of every thread over one, and this build's sets per
# second as a multiple of the old one's. The load average is printed before
# and after each file.
#
# The reader alone: readerrate on the ANALYSIS file, both passes' kinds, the
# median of its repetitions (one core, nothing solved or written).
#
# With --callgrind-sets N (0 leaves it out), both builds' veskalor run on one
# thread under callgrind on an ANALYSIS file of N sets (10,000 by default),
# and the instruction counts per set of the whole run and of the parts that
# run one at a time in file order (the echo pass, the input stage and the
# in-order stages of the analysis pass) are printed: counts do not depend on
# the load, where times do. The old build must carry symbols for that
# (-DCMAKE_CXX_FLAGS=-g); this build is given them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchsupport.sh"
build=$root/build-bench
oldBuild=
analysisSets=100000
designSets=10000
repeats=5
callgrindSets=10000
while [ $# -gt 0 ]; do
  case $1 in
    --old-build) oldBuild=$(cd "$2" && pwd); shift 2 ;;
    --analysis-sets) analysisSets=$2; shift 2 ;;
    --design-sets) designSets=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --callgrind-sets) callgrindSets=$2; shift 2 ;;
    *) echo "usage: $0 --old-build DIR [--analysis-sets N] [--design-sets N] [--repeats N] [--build DIR] [--callgrind-sets N]" >&2; exit 2 ;;
  esac
done
[ -n "$oldBuild" ] && [ -x "$oldBuild/veskalor" ] || { echo "$0: --old-build DIR must hold a built veskalor" >&2; exit 2; }

release_build passes veskalor casegen readerrate
new=$build/veskalor
old=$oldBuild/veskalor
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Seconds and peak resident KB of one run, standard streams on /dev/null.
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
  cat "$work/time.txt"
}

echo "cores: $cores; median of $repeats alternating runs"
for mode in analysis design; do
  sets=$analysisSets
  [ "$mode" = design ] && sets=$designSets
  input=$mode$sets.txt
  "$build/bench/casegen" --sets "$sets" --sets-per-case 10 --kinds 100 --seed 1 --mode "$mode" >"$work/$input"
  echo
  echo "${mode^^} $sets sets (load before: $(load))"
  labels=(old/$cores old/1 new/$cores new/1)
  commands=("$old" "$old --threads 1" "$new" "$new --threads 1")
  declare -A seconds=() memory=()
  for ((r = 0; r < repeats; r++)); do
    for k in "${!labels[@]}"; do
      # shellcheck disable=SC2086  # a command is a program and its options
      read -r s m <<<"$(cd "$work" && timed ${commands[k]} "$input")"
      seconds[$k]+="$s " memory[$k]+="$m "
    done
  done
  declare -A med=() mem=()
  printf '  %-10s %9s %10s %9s\n' build seconds sets/s peak_KB
  for k in "${!labels[@]}"; do
    med[$k]=$(tr ' ' '\n' <<<"${seconds[$k]}" | grep . | median)
    mem[$k]=$(tr ' ' '\n' <<<"${memory[$k]}" | grep . | median)
    awk -v l="${labels[k]}" -v t="${med[$k]}" -v m="${mem[$k]}" -v n="$sets" \
      'BEGIN { printf "  %-10s %9.3f %10.0f %9d\n", l, t, n / t, m }'
  done
  awk -v o="${med[0]}" -v o1="${med[1]}" -v n="${med[2]}" -v n1="${med[3]}" -v c="$cores" 'BEGIN {
    printf "  speed-up over --threads 1: old %.2f, new %.2f (%.2f x %d cores)\n", o1 / o, n1 / n, n1 / n / c, c
    printf "  new sets/s over old, every thread: %.2f; --threads 1, new time / old: %.3f\n", o / n, n1 / o1 }'
  awk -v a="${mem[2]}" -v b="${mem[0]}" 'BEGIN { printf "  peak memory, every thread, new - old: %d KB\n", a - b }'
  echo "  (load after: $(load))"
  unset seconds memory med mem
done

echo
echo "the reader alone, $analysisSets ANALYSIS sets, one core (load $(load)):"
for pass in echo analysis; do
  rate=$("$build/bench/readerrate" --repeat 9 --pass "$pass" "$work/analysis$analysisSets.txt" | awk '{ print $2 }' | median)
  printf '  %-9s pass %12.0f sets/s\n' "$pass" "$rate"
done

[ "$callgrindSets" -gt 0 ] || exit 0
command -v valgrind >/dev/null || { echo "no valgrind: callgrind counts left out"; exit 0; }
profile=$build-profile
mkdir -p "$profile"
cmake -S "$root" -B "$profile" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DVSK_TESTS=OFF >"$profile/build.log" 2>&1
cmake --build "$profile" -j4 --target veskalor >>"$profile/build.log" 2>&1 || { cat "$profile/build.log"; exit 1; }
input=callgrind$callgrindSets.txt
"$build/bench/casegen" --sets "$callgrindSets" --sets-per-case 10 --kinds 100 --seed 1 --mode analysis >"$work/$input"
echo
echo "instructions per set, --threads 1 under callgrind, $callgrindSets ANALYSIS sets:"
# The inclusive counts of the serial parts of a profile: the echo pass's
# reading (the whole echo pass where it is not a pipeline) and writing, its
# formatting on the workers, the analysis pass's input stage and its stages
# in file order after the workers.
stages() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null | awk '
    { line = $0 }
    line ~ /_pipeline_filters\.h:tbb::detail::d1::concrete_filter</ && line ~ /operator\(\)\(void\*\) \[/ {
      n = $1; gsub(",", "", n)
      if (line ~ /concrete_filter<void, /) { if (line ~ /EchoBatch/) echoIn += n; else input += n }
      else if (line ~ /concrete_filter<[^,]*, void, /) { if (line ~ /EchoBatch/) echoOut += n; else out += n }
      else if (line ~ /lambda\(PassItem\*\)#[34]/) out += n
      else if (line ~ /EchoBatch/) echoFormat += n
    }
    line ~ /casepass\.cpp:readCases\(/ && line ~ /\[/ { n = $1; gsub(",", "", n); echoIn += n }
    END { printf "%d %d %d %d %d\n", echoIn, echoOut, echoFormat, input, out }'
}
printf '  %-4s %10s %10s %10s %10s %10s %10s\n' build whole echo-read echo-write echo-format input in-order
for build in old new; do
  program=$old
  [ "$build" = new ] && program=$profile/veskalor
  out=$work/callgrind.$build
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$out" "$program" --threads 1 "$input" >/dev/null 2>&1)
  total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  read -r echoIn echoOut echoFormat inputStage inOrder <<<"$(stages "$out")"
  awk -v b="$build" -v t="$total" -v a="$echoIn" -v w="$echoOut" -v f="$echoFormat" -v i="$inputStage" \
    -v o="$inOrder" -v n="$callgrindSets" \
    'BEGIN { printf "  %-4s %10.0f %10.0f %10.0f %10.0f %10.0f %10.0f\n", b, t / n, a / n, w / n, f / n, i / n, o / n }'
done
