#!/usr/bin/env bash
# Whole-program benchmark of veskalor, fosmcalc and boldpick.
#
#   bench/run.sh [--sizes "1000 10000 100000"] [--repeats N] [--seed K]
#                [--sets-per-case S] [--kinds C] [--no-bound] [--build DIR]
#
# Builds the suite in Release into build-bench/ (or DIR), generates
# ANALYSIS and DESIGN case files of each size with casegen, runs veskalor
# and fosmcalc on them and boldpick on veskalor's reports, and prints per
# program, mode and size: the median wall time, sets per second,
# microseconds per set (also net of the start-up, a run on a file of no
# cases), peak resident memory, the I/O floor (the program's recorded file
# calls replayed by ioreplay with no computing) and the ratio program /
# floor. Then the targets: the ratios at 10,000 sets, the spread of the net
# cost per set over the sizes and the spread of peak memory. Last, unless
# --no-bound, the DESIGN sets that end at the trial bound are timed against
# those that converge: both groups are cut out of the 10,000-set DESIGN file
# (or the largest size) with casegen --keep and run on their own.
#
# Every file has S sets per case (10 by default) and repeats the same C kinds
# of case (100 by default, casegen --kinds), so files of every size hold the
# same mix of cases and sets and their costs per set compare like for like.
#
# Programs that do not build yet are left out. Runs are niced; every figure is
# the median of the repeats (a run longer than 30 s is not repeated, one
# shorter than 0.2 s runs at least 15 times); program runs and floor replays
# alternate.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
sizes="1000 10000 100000"
repeats=5
seed=1
perCase=10
kinds=100
bound=1
while [ $# -gt 0 ]; do
  case $1 in
    --sizes) sizes=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --sets-per-case) perCase=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --no-bound) bound=0; shift ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--sizes LIST] [--repeats N] [--seed K] [--sets-per-case S] [--kinds C] [--no-bound] [--build DIR]" >&2; exit 2 ;;
  esac
done

command -v strace >/dev/null 2>&1 || apt-get install -y strace >/dev/null

# --- build ------------------------------------------------------------------
mkdir -p "$build"
log=$build/bench-build.log
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 || { cat "$log"; exit 1; }
targets=$(cmake --build "$build" --target help 2>/dev/null)
programs=()
for p in veskalor fosmcalc boldpick; do
  if grep -qw "$p" <<<"$targets"; then programs+=("$p"); fi
done
built=()
for t in casegen ioreplay "${programs[@]}"; do
  if nice cmake --build "$build" -j4 --target "$t" >>"$log" 2>&1; then
    built+=("$t")
  else
    echo "note: $t does not build now; left out" >&2
  fi
done
has() { [[ " ${built[*]} " == *" $1 "* ]]; }
has casegen && has ioreplay || { cat "$log"; exit 1; }

bin=$build/bench
data=$build/bench-data     # case files, reports, outputs
floor=$build/bench-floor   # scratch folder for replays: links to the inputs
traces=$build/bench-traces
mkdir -p "$data" "$floor" "$traces"
exe() { find "$build" -maxdepth 3 -type f -name "$1" -perm -u+x | head -1; }

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# run_timed DIR OUT_VAR PROGRAM ARG: median wall seconds and peak RSS (KB) of
# REPEATS runs of PROGRAM ARG in DIR, timed by ioreplay --run. A first run
# longer than LONG_RUN seconds is not repeated; one shorter than SHORT_RUN
# seconds is repeated at least SHORT_REPEATS times, since the scheduler's
# noise is then a large part of it.
long_run=30
short_run=0.2
short_repeats=15
repeatsFor() {  # first run's seconds -> how many runs in all
  awk -v t="$1" -v r="$repeats" -v l="$long_run" -v s="$short_run" -v sr="$short_repeats" \
    'BEGIN {print (t > l ? 1 : (t < s && r < sr ? sr : r))}'
}
run_timed() {
  local dir=$1 var=$2 prog=$3 arg=$4 runs want
  runs=$(cd "$dir" && nice "$bin/ioreplay" --run "$prog" "$arg")
  want=$(repeatsFor "${runs% *}")
  if [ "$want" -gt 1 ]; then
    runs+=$'\n'$(cd "$dir" && nice "$bin/ioreplay" --repeat $((want - 1)) --run "$prog" "$arg")
  fi
  printf -v "$var" '%s %s' "$(awk '{print $1}' <<<"$runs" | median)" "$(awk '{print $2}' <<<"$runs" | median)"
}

# measure_with_floor DIR OUT_VAR PROGRAM INPUT: median wall seconds, peak RSS
# (KB) and I/O floor seconds of PROGRAM INPUT in DIR. The program's file calls
# are recorded once with strace; then program runs and replays of the
# recording (in the scratch folder) alternate, so that both see the same load
# of the shared machine. A first run longer than LONG_RUN seconds is not
# repeated, and one shorter than SHORT_RUN seconds is repeated at least
# SHORT_REPEATS times.
measure_with_floor() {
  local dir=$1 var=$2 prog=$3 input=$4 trace=$traces/trace.txt times="" mems="" floors="" run r want=$repeats
  (cd "$dir" && nice strace -qq -s 0 -X raw -o "$trace" \
    -e trace=openat,open,close,read,write,pread64,pwrite64,lseek,ftruncate,flock \
    "$prog" "$input" </dev/null >/dev/null 2>&1)
  rm -f "$floor"/*
  ln -s "$dir/$input" "$floor/$input"
  for ((r = 0; r < want; r++)); do
    run=$(cd "$dir" && nice "$bin/ioreplay" --run "$prog" "$input")
    times+="${run% *} " mems+="${run#* } "
    floors+="$(cd "$floor" && nice "$bin/ioreplay" "$trace") "
    [ "$r" -eq 0 ] && want=$(repeatsFor "${run% *}")
  done
  rm -f "$trace" "$floor"/*
  printf -v "$var" '%s %s %s' "$(median <<<"$times")" "$(median <<<"$mems")" "$(median <<<"$floors")"
}

declare -A wall rss floorTime
report() { echo "$1" | sed 's/\.[^.]*$/.HTM/'; }

# Start-up: a run on a file of no cases. The cost per set is also given net
# of it, so that its constancy over the sizes is judged on the work per set.
declare -A startup
printf '0\r\n' >"$data/empty.txt"
echo "start-up (a run on a case file of 0 cases), median seconds:"
for p in "${programs[@]}"; do
  has "$p" || continue
  run_timed "$data" result "$(exe "$p")" empty.txt
  startup[$p]=${result% *}
  printf '  %-9s %.4f\n' "$p" "${startup[$p]}"
done
echo

printf '%-9s %-8s %7s %9s %9s %8s %8s %8s %9s %6s\n' \
  program mode sets seconds sets/s us/set net_us peak_KB floor_s ratio
for mode in analysis design; do
  for n in $sizes; do
    input=$mode$n.txt
    "$bin/casegen" --sets "$n" --sets-per-case "$perCase" --kinds "$kinds" --seed "$seed" --mode "$mode" \
      >"$data/$input"
    for p in "${programs[@]}"; do
      has "$p" || continue
      arg=$input
      [ "$p" = boldpick ] && arg=$(report "$input")
      [ -f "$data/$arg" ] || continue
      measure_with_floor "$data" result "$(exe "$p")" "$arg"
      key=$p:$mode:$n
      read -r "wall[$key]" "rss[$key]" "floorTime[$key]" <<<"$result"
      awk -v p="$p" -v m="$mode" -v n="$n" -v t="${wall[$key]}" -v k="${rss[$key]}" -v f="${floorTime[$key]}" \
        -v s="${startup[$p]}" 'BEGIN {printf "%-9s %-8s %7d %9.4f %9.0f %8.2f %8.2f %8d %9.4f %6.2f\n",
        p, toupper(m), n, t, n / t, t / n * 1e6, (t - s) / n * 1e6, k, f, t / f}'
    done
  done
done

# --- targets ----------------------------------------------------------------
echo
echo "targets:"
ref=10000
[[ " $sizes " == *" 10000 "* ]] || ref=${sizes##* }
check() {  # label value limit
  awk -v l="$1" -v v="$2" -v m="$3" 'BEGIN {printf "  %-58s %8.2f  (<= %s)  %s\n", l, v, m, (v <= m ? "met" : "NOT MET")}'
}
ratio() { awk -v t="${wall[$1]}" -v f="${floorTime[$1]}" 'BEGIN {print t / f}'; }
has veskalor && check "veskalor ANALYSIS $ref sets, program / floor" "$(ratio veskalor:analysis:$ref)" 1.5
has veskalor && check "veskalor DESIGN $ref sets, program / floor" "$(ratio veskalor:design:$ref)" 3
has fosmcalc && check "fosmcalc ANALYSIS $ref sets, program / floor" "$(ratio fosmcalc:analysis:$ref)" 1.3
has fosmcalc && check "fosmcalc DESIGN $ref sets, program / floor" "$(ratio fosmcalc:design:$ref)" 1.3
for p in "${programs[@]}"; do
  has "$p" || continue
  for mode in analysis design; do
    costs="" mems=""
    for n in $sizes; do
      [ -n "${wall[$p:$mode:$n]:-}" ] || continue
      costs+="$(awk -v t="${wall[$p:$mode:$n]}" -v s="${startup[$p]}" -v n="$n" 'BEGIN {print (t - s) / n}') "
      mems+="${rss[$p:$mode:$n]} "
    done
    [ "$(wc -w <<<"$costs")" -ge 2 ] || continue
    spread=$(echo "$costs" | tr ' ' '\n' | grep . | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print hi / lo}')
    memSpread=$(echo "$mems" | tr ' ' '\n' | grep . | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print hi - lo}')
    check "$p ${mode^^} net cost per set, largest / smallest over sizes" "$spread" 1.2
    check "$p ${mode^^} peak memory, largest - smallest over sizes (KB)" "$memSpread" 1024
  done
done

# --- DESIGN sets at the trial bound -------------------------------------------
if [ "$bound" = 1 ] && has veskalor; then
  input=design$ref.txt
  reportFile=$data/$(report "$input")
  # Set numbers of the report's sets, split by whether the search hit the
  # trial bound. A set's lines end with the line "=="; its message line, when
  # there is one, comes first.
  awk -v boundList="$traces/bound.txt" -v convList="$traces/converged.txt" '
    { sub(/\r$/, "") }
    /End of Input/ { results = 1 }
    results && /Solution for Xn\(1\) is nonconvergent/ { atBound = 1 }
    results && $0 == "==" { ++n; print n > (atBound ? boundList : convList); atBound = 0 }
  ' "$reportFile"
  touch "$traces/bound.txt" "$traces/converged.txt"
  nBound=$(wc -l <"$traces/bound.txt")
  nConv=$(wc -l <"$traces/converged.txt")
  echo
  echo "DESIGN sets of $input ending at the trial bound: $nBound of $((nBound + nConv))"
  if [ "$nBound" -gt 0 ] && [ "$nConv" -gt 0 ]; then
    for group in bound converged; do
      "$bin/casegen" --sets "$ref" --sets-per-case "$perCase" --kinds "$kinds" --seed "$seed" --mode design \
        --keep "$traces/$group.txt" >"$data/design$group.txt"
      run_timed "$data" result "$(exe veskalor)" "design$group.txt"
      wall[$group]=${result% *}
    done
    awk -v tb="${wall[bound]}" -v tc="${wall[converged]}" -v nb="$nBound" -v nc="$nConv" -v all="${wall[veskalor:design:$ref]}" 'BEGIN {
      cb = tb / nb; cc = tc / nc
      printf "  cost per set ending at the bound  %10.1f us  (%d sets, %.4f s)\n", cb * 1e6, nb, tb
      printf "  cost per converging set           %10.1f us  (%d sets, %.4f s)\n", cc * 1e6, nc, tc
      printf "  bound / converging                %10.1f x\n", cb / cc
      printf "  share of the DESIGN run in bound sets: %.0f %%\n", 100 * tb / (tb + tc)
      printf "  (whole DESIGN file: %.4f s)\n", all
    }'
  fi
fi
