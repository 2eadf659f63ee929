#!/usr/bin/env bash
# Whole-program benchmark of veskalor, fosmcalc and boldpick.
#
#   bench/run.sh [--sizes "1000 10000 100000"] [--design-sizes LIST]
#                [--repeats N] [--seed K]
#                [--sets-per-case S] [--kinds C] [--no-bound] [--build DIR]
#                [--old-build DIR] [--long-run S]
#
# Builds the suite in Release into build-bench/ (or DIR), generates
# ANALYSIS and DESIGN case files of each size with casegen (DESIGN files of
# the --design-sizes, when given, since a DESIGN set costs many ANALYSIS
# sets), runs veskalor
# and fosmcalc on them and boldpick on veskalor's reports, and prints per
# program, mode and size: the median wall time, sets per second,
# microseconds per set (also net of the start-up, a run on a file of no
# cases), peak resident memory and two I/O floors with the ratio of the
# program to each: the call floor (the program's recorded file calls
# replayed by ioreplay with no computing) and the byte floor (the same files
# opened and closed, and their bytes read and written in calls of 64 KB,
# ioreplay --bytes). veskalor is run with --threads 1 and on every hardware thread
# (T threads): its table gives sets per second of each, the speed-up, and
# each against the floor. With --old-build DIR, the veskalor of that build
# folder (an earlier build; on one thread too when it takes --threads) runs
# on the same files too (DESIGN files of up to 10,000 sets), and its
# table gives the time of --threads 1 as a share of the old build's and the
# sets per second on every thread as a multiple of the old build's. Then the
# targets: the ANALYSIS gain over the old build at 100,000 sets, the
# speed-ups, --threads 1 against the old build, peak memory against the old
# build's, the spread of the net cost per set and of peak memory over the
# sizes, and the memory each further thread takes. Last,
# unless --no-bound, the DESIGN sets whose search ends without meeting its
# target (it stalled or ran every trial) are timed against those that
# converge, on one thread: both groups are cut out of the 10,000-set DESIGN
# file (or the largest size) with casegen --keep and run on their own.
#
# Every file has S sets per case (10 by default) and repeats the same C kinds
# of case (100 by default, casegen --kinds), so files of every size hold the
# same mix of cases and sets and their costs per set compare like for like.
#
# Programs that do not build yet are left out. Runs are niced; every figure is
# the median of the repeats (a run longer than S seconds, 30 by default, is
# not repeated, one shorter than 0.2 s runs at least 15 times); program runs and floor replays
# alternate. veskalor's file calls are recorded from its run on one thread,
# whose calls are those of a run on more threads, made from one thread.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
sizes="1000 10000 100000"
designSizes=
repeats=5
seed=1
perCase=10
kinds=100
bound=1
oldBuild=
long_run=30
while [ $# -gt 0 ]; do
  case $1 in
    --sizes) sizes=$2; shift 2 ;;
    --design-sizes) designSizes=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --sets-per-case) perCase=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --no-bound) bound=0; shift ;;
    --build) build=$2; shift 2 ;;
    --old-build) oldBuild=$(cd "$2" && pwd); shift 2 ;;
    --long-run) long_run=$2; shift 2 ;;
    *) echo "usage: $0 [--sizes LIST] [--design-sizes LIST] [--repeats N] [--seed K] [--sets-per-case S] [--kinds C] [--no-bound] [--build DIR] [--old-build DIR] [--long-run S]" >&2; exit 2 ;;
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
cores=$(nproc)
if [ -n "$oldBuild" ] && [ ! -x "$oldBuild/veskalor" ]; then
  echo "no veskalor in $oldBuild" >&2
  exit 2
fi

# The programs as run, each a label and a command (the input file follows).
# veskalor runs on one thread, on all, and in the old build when one is given;
# the old build's command comes before the new ones, so that the report the
# runs leave for boldpick is the new build's.
labels=() commands=()
for p in "${programs[@]}"; do
  has "$p" || continue
  if [ "$p" = veskalor ]; then
    if [ -n "$oldBuild" ]; then
      if "$oldBuild/veskalor" --help 2>/dev/null | grep -q -- --threads; then
        labels+=(veskalor-old/1) commands+=("$oldBuild/veskalor --threads 1")
      fi
      labels+=(veskalor-old) commands+=("$oldBuild/veskalor")
    fi
    labels+=(veskalor/1 "veskalor/$cores") commands+=("$(exe veskalor) --threads 1" "$(exe veskalor)")
  else
    labels+=("$p") commands+=("$(exe "$p")")
  fi
done
programOf() { echo "${1%%[/-]*}"; }

# The file sizes of a mode.
sizesOf() { if [ "$1" = design ] && [ -n "$designSizes" ]; then echo "$designSizes"; else echo "$sizes"; fi; }

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# run_timed DIR OUT_VAR COMMAND ARG: median wall seconds and peak RSS (KB) of
# REPEATS runs of COMMAND ARG in DIR, timed by ioreplay --run. A first run
# longer than LONG_RUN seconds is not repeated; one shorter than SHORT_RUN
# seconds is repeated at least SHORT_REPEATS times, since the scheduler's
# noise is then a large part of it.
short_run=0.2
short_repeats=15
repeatsFor() {  # first run's seconds -> how many runs in all
  awk -v t="$1" -v r="$repeats" -v l="$long_run" -v s="$short_run" -v sr="$short_repeats" \
    'BEGIN {print (t > l ? 1 : (t < s && r < sr ? sr : r))}'
}
run_timed() {
  local dir=$1 var=$2 command=$3 arg=$4 runs want
  # shellcheck disable=SC2086  # a command is a program and its options
  runs=$(cd "$dir" && nice "$bin/ioreplay" --run $command "$arg")
  want=$(repeatsFor "${runs% *}")
  if [ "$want" -gt 1 ]; then
    # shellcheck disable=SC2086
    runs+=$'\n'$(cd "$dir" && nice "$bin/ioreplay" --repeat $((want - 1)) --run $command "$arg")
  fi
  printf -v "$var" '%s %s' "$(awk '{print $1}' <<<"$runs" | median)" "$(awk '{print $2}' <<<"$runs" | median)"
}

# measure_with_floor DIR OUT_VAR INPUT COMMAND...: per command the median wall
# seconds and peak RSS (KB) of COMMAND INPUT in DIR, then the call floor and
# the byte floor seconds. The file calls of the last command are recorded once with strace
# (with a veskalor on one thread in place of one on all); then runs of every
# command and replays of the recording (in the scratch folder) alternate, so
# that all see the same load of the shared machine. The number of repeats is
# chosen by the slowest command's first run.
measure_with_floor() {
  local dir=$1 var=$2 input=$3
  shift 3
  local runCommands=("$@") trace=$traces/trace.txt floors="" byteFloors="" run r k last=$(($# - 1)) want=$repeats traced slowest=0
  local -a runTimes=() runMems=()
  traced=${runCommands[last]}
  [[ $traced == */veskalor ]] && traced+=" --threads 1"
  # shellcheck disable=SC2086
  (cd "$dir" && nice strace -qq -v -s 0 -X raw -o "$trace" \
    -e trace=openat,open,close,read,write,writev,pread64,pwrite64,lseek,ftruncate,flock \
    $traced "$input" </dev/null >/dev/null 2>&1)
  rm -f "$floor"/*
  ln -s "$dir/$input" "$floor/$input"
  for ((r = 0; r < want; r++)); do
    for k in "${!runCommands[@]}"; do
      # shellcheck disable=SC2086
      run=$(cd "$dir" && nice "$bin/ioreplay" --run ${runCommands[k]} "$input")
      runTimes[k]+="${run% *} " runMems[k]+="${run#* } "
      slowest=$(awk -v a="$slowest" -v b="${run% *}" 'BEGIN {print (b > a ? b : a)}')
    done
    # Every replay starts as the traced run did, with no output beside the
    # input: a replay into the output an earlier replay left would overwrite
    # pages already in the cache, which costs a fraction of writing anew.
    find "$floor" -mindepth 1 ! -name "$input" -delete
    floors+="$(cd "$floor" && nice "$bin/ioreplay" "$trace") "
    find "$floor" -mindepth 1 ! -name "$input" -delete
    byteFloors+="$(cd "$floor" && nice "$bin/ioreplay" --bytes "$trace") "
    [ "$r" -eq 0 ] && want=$(repeatsFor "$slowest")
  done
  rm -f "$trace" "$floor"/*
  local medians=""
  for k in "${!runCommands[@]}"; do medians+="$(median <<<"${runTimes[k]}") $(median <<<"${runMems[k]}") "; done
  printf -v "$var" '%s%s %s' "$medians" "$(median <<<"$floors")" "$(median <<<"$byteFloors")"
}

declare -A wall rss floorTime byteFloor
report() { echo "$1" | sed 's/\.[^.]*$/.HTM/'; }

# Start-up: a run on a file of no cases. The cost per set is also given net
# of it, so that its constancy over the sizes is judged on the work per set.
declare -A startup
printf '0\r\n' >"$data/empty.txt"
echo "start-up (a run on a case file of 0 cases), median seconds:"
for k in "${!labels[@]}"; do
  run_timed "$data" result "${commands[k]}" empty.txt
  startup[${labels[k]}]=${result% *}
  printf '  %-12s %.4f\n' "${labels[k]}" "${startup[${labels[k]}]}"
done
echo

# The old build runs on DESIGN files of up to this many sets: its targets ask
# no more, and its DESIGN runs on larger files take minutes.
oldLimit=10000

printf '%-12s %-8s %7s %9s %9s %8s %8s %8s %9s %6s %9s %7s\n' \
  program mode sets seconds sets/s us/set net_us peak_KB floor_s ratio bytes_s b_ratio
for mode in analysis design; do
  for n in $(sizesOf "$mode"); do
    input=$mode$n.txt
    "$bin/casegen" --sets "$n" --sets-per-case "$perCase" --kinds "$kinds" --seed "$seed" --mode "$mode" \
      >"$data/$input"
    # The labels of one program are measured together, against one floor.
    for p in "${programs[@]}"; do
      has "$p" || continue
      runLabels=() runCommands=()
      for k in "${!labels[@]}"; do
        [ "$(programOf "${labels[k]}")" = "$p" ] || continue
        [[ ${labels[k]} == veskalor-old* ]] && [ "$mode" = design ] && [ "$n" -gt "$oldLimit" ] && continue
        runLabels+=("${labels[k]}") runCommands+=("${commands[k]}")
      done
      arg=$input
      [ "$p" = boldpick ] && arg=$(report "$input")
      [ -f "$data/$arg" ] || continue
      measure_with_floor "$data" result "$arg" "${runCommands[@]}"
      read -r -a figures <<<"$result"
      for k in "${!runLabels[@]}"; do
        label=${runLabels[k]} key=${runLabels[k]}:$mode:$n
        wall[$key]=${figures[2 * k]} rss[$key]=${figures[2 * k + 1]} floorTime[$key]=${figures[-2]} byteFloor[$key]=${figures[-1]}
        awk -v p="$label" -v m="$mode" -v n="$n" -v t="${wall[$key]}" -v k="${rss[$key]}" -v f="${floorTime[$key]}" \
          -v b="${byteFloor[$key]}" -v s="${startup[$label]}" 'BEGIN {printf "%-12s %-8s %7d %9.4f %9.0f %8.2f %8.2f %8d %9.4f %6.2f %9.4f %7.1f\n",
          p, toupper(m), n, t, n / t, t / n * 1e6, (t - s) / n * 1e6, k, f, t / f, b, t / b}'
      done
    done
  done
done

# veskalor per file: one thread against all, each against the floor, and one
# thread against the old build.
# The old build on one thread where it was run so, else as it runs.
old1=veskalor-old
[[ " ${labels[*]} " == *" veskalor-old/1 "* ]] && old1=veskalor-old/1
if has veskalor; then
  all=veskalor/$cores
  echo
  echo "veskalor on 1 and on $cores threads ($cores cores):"
  printf '  %-8s %7s %10s %10s %8s %9s %9s %9s %9s %9s\n' mode sets "sets/s 1" "sets/s $cores" speed-up "1/floor" "$cores/floor" "$cores/bytes" "1/old" "$cores:old"
  for mode in analysis design; do
    for n in $(sizesOf "$mode"); do
      key=$mode:$n
      [ -n "${wall[veskalor/1:$key]:-}" ] || continue
      awk -v m="$mode" -v n="$n" -v t1="${wall[veskalor/1:$key]}" -v tn="${wall[$all:$key]}" -v f="${floorTime[veskalor/1:$key]}" \
        -v b="${byteFloor[veskalor/1:$key]}" -v to="${wall[$old1:$key]:-}" -v toAll="${wall[veskalor-old:$key]:-}" 'BEGIN {
        printf "  %-8s %7d %10.0f %10.0f %8.2f %9.2f %9.2f %9.1f %9s %9s\n", toupper(m), n, n / t1, n / tn, t1 / tn, t1 / f, tn / f,
          tn / b, (to == "" ? "-" : sprintf("%.3f", t1 / to)), (toAll == "" ? "-" : sprintf("%.2f", toAll / tn))}'
    done
  done
fi

# --- targets ----------------------------------------------------------------
echo
echo "targets ($cores cores):"
ref=10000
[[ " $sizes " == *" 10000 "* ]] || ref=${sizes##* }
check() {  # label value limit
  awk -v l="$1" -v v="$2" -v m="$3" 'BEGIN {printf "  %-66s %8.2f  (<= %s)  %s\n", l, v, m, (v <= m ? "met" : "NOT MET")}'
}
checkAtLeast() {  # label value floor
  awk -v l="$1" -v v="$2" -v m="$3" 'BEGIN {printf "  %-66s %8.2f  (>= %s)  %s\n", l, v, m, (v >= m ? "met" : "NOT MET")}'
}
ratio() { awk -v t="${wall[$1]}" -v f="${floorTime[$1]}" 'BEGIN {print t / f}'; }
quotient() { awk -v a="${wall[$1]}" -v b="${wall[$2]}" 'BEGIN {print a / b}'; }
if has veskalor; then
  all=veskalor/$cores
  for n in 10000 100000; do
    [ -n "${wall[$all:analysis:$n]:-}" ] && check "veskalor ANALYSIS $n sets, $cores threads / floor" "$(ratio "$all:analysis:$n")" 1.2
  done
  usable=$(awk -v c="$cores" 'BEGIN {print (c < 14 ? c : 14)}')
  if [ -n "${wall[veskalor-old:analysis:100000]:-}" ]; then
    checkAtLeast "veskalor ANALYSIS 100000 sets, $cores threads: sets/s over the old build's" \
      "$(quotient "veskalor-old:analysis:100000" "$all:analysis:100000")" 5
  fi
  if [ -n "${wall[$all:analysis:100000]:-}" ]; then
    checkAtLeast "veskalor ANALYSIS 100000 sets, speed-up of $cores threads over 1" \
      "$(quotient "veskalor/1:analysis:100000" "$all:analysis:100000")" "$(awk -v u="$usable" 'BEGIN {print 0.5 * u}')"
  fi
  for mode in analysis design; do
    if [ -n "${wall[veskalor-old:$mode:$ref]:-}" ]; then
      check "veskalor ${mode^^} $ref sets, --threads 1 / old build's ($old1)" "$(quotient "veskalor/1:$mode:$ref" "$old1:$mode:$ref")" 1
      check "veskalor ${mode^^} $ref sets, $cores threads: peak memory - the old build's (KB)" \
        "$(awk -v a="${rss[$all:$mode:$ref]}" -v b="${rss[veskalor-old:$mode:$ref]}" 'BEGIN {print a - b}')" 2048
    fi
  done
  speedup=$(quotient "veskalor/1:design:$ref" "$all:design:$ref")
  checkAtLeast "veskalor DESIGN $ref sets, speed-up of $cores threads over 1" "$speedup" \
    "$(awk -v u="$usable" 'BEGIN {print 0.8 * u}')"
  if [ "$cores" -ge 14 ]; then
    check "veskalor DESIGN $ref sets, $cores threads / floor" "$(ratio "$all:design:$ref")" 4
  else
    printf '  %-66s %8.2f  (no target on fewer than 14 cores)\n' "veskalor DESIGN $ref sets, $cores threads / floor" "$(ratio "$all:design:$ref")"
  fi
  if [ "$cores" -gt 1 ]; then
    for mode in analysis design; do
      perThread=$(awk -v a="${rss[$all:$mode:$ref]}" -v b="${rss[veskalor/1:$mode:$ref]}" -v c="$cores" 'BEGIN {print (a - b) / (c - 1)}')
      check "veskalor ${mode^^} $ref sets, peak memory per further thread (KB)" "$perThread" 2048
    done
  fi
fi
has fosmcalc && check "fosmcalc ANALYSIS $ref sets, program / floor" "$(ratio fosmcalc:analysis:$ref)" 1.3
has fosmcalc && check "fosmcalc DESIGN $ref sets, program / floor" "$(ratio fosmcalc:design:$ref)" 1.3
for label in "${labels[@]}"; do
  [[ $label == veskalor-old* ]] && continue
  for mode in analysis design; do
    costs="" mems=""
    for n in $(sizesOf "$mode"); do
      [ -n "${wall[$label:$mode:$n]:-}" ] || continue
      costs+="$(awk -v t="${wall[$label:$mode:$n]}" -v s="${startup[$label]}" -v n="$n" 'BEGIN {print (t - s) / n}') "
      mems+="${rss[$label:$mode:$n]} "
    done
    [ "$(wc -w <<<"$costs")" -ge 2 ] || continue
    spread=$(echo "$costs" | tr ' ' '\n' | grep . | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print hi / lo}')
    memSpread=$(echo "$mems" | tr ' ' '\n' | grep . | sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print hi - lo}')
    check "$label ${mode^^} net cost per set, largest / smallest over sizes" "$spread" 1.2
    check "$label ${mode^^} peak memory, largest - smallest over sizes (KB)" "$memSpread" 1024
  done
done

# --- DESIGN sets that do not meet their target -------------------------------
if [ "$bound" = 1 ] && has veskalor; then
  input=design$ref.txt
  reportFile=$data/$(report "$input")
  # Set numbers of the report's sets, split by whether the search ended
  # without meeting its target. A set's lines end with the line "=="; its
  # message line, when there is one, comes first.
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
  echo "DESIGN sets of $input whose search stalls or runs every trial: $nBound of $((nBound + nConv)) (one thread)"
  if [ "$nBound" -gt 0 ] && [ "$nConv" -gt 0 ]; then
    for group in bound converged; do
      "$bin/casegen" --sets "$ref" --sets-per-case "$perCase" --kinds "$kinds" --seed "$seed" --mode design \
        --keep "$traces/$group.txt" >"$data/design$group.txt"
      run_timed "$data" result "$(exe veskalor) --threads 1" "design$group.txt"
      wall[$group]=${result% *}
    done
    awk -v tb="${wall[bound]}" -v tc="${wall[converged]}" -v nb="$nBound" -v nc="$nConv" -v all="${wall[veskalor/1:design:$ref]}" 'BEGIN {
      cb = tb / nb; cc = tc / nc
      printf "  cost per set without its target  %10.1f us  (%d sets, %.4f s)\n", cb * 1e6, nb, tb
      printf "  cost per converging set           %10.1f us  (%d sets, %.4f s)\n", cc * 1e6, nc, tc
      printf "  without / converging              %10.1f x\n", cb / cc
      printf "  share of the DESIGN run in sets without their target: %.0f %%\n", 100 * tb / (tb + tc)
      printf "  (whole DESIGN file, one thread: %.4f s)\n", all
    }'
  fi
fi
