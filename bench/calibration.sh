#!/usr/bin/env bash
# What --calibrate costs: veskalor on a study of 10,000 taking-part sets
# (ANALYSIS cases of type code 7: a Steel or Concrete lognormal resistance,
# a normal dead load and a Gumbel live load, each case with its own
# MEAN/NOMINAL and C.O.V. values and load ratios), with three free factors
# (Steel, Concrete and Live) on every hardware thread, against the plain
# --csv run of the same file. Prints the median wall time of each, their
# ratio, the optimiser's evaluations and the time per evaluation (the
# calibration run less the plain run without --csv, over the evaluations).
#
#   bench/calibration.sh [--sets N] [--repeats N] [--build DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchsupport.sh"
build=$root/build-bench
sets=10000
repeats=5
while [ $# -gt 0 ]; do
  case $1 in
    --sets) sets=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--sets N] [--repeats N] [--build DIR]" >&2; exit 2 ;;
  esac
done

release_build calibration veskalor

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The study: 100 sets per case, load ratios Live/(Dead+Live) from 0.05 to
# 0.95; the case's values vary with its number, the same on every run.
awk -v sets="$sets" 'BEGIN {
  perCase = 100; cases = int((sets + perCase - 1) / perCase)
  printf "%d\r\n", cases
  for (c = 1; c <= cases; c++) {
    n = (c < cases) ? perCase : sets - perCase * (cases - 1)
    steel = c % 2
    printf "Study case %d\r\nANALYSIS 3 7 %d %.1f\r\n", c, n, 3.3 + (c % 4) * 0.3
    if (steel) printf "Steel LOGNOR %.3f %.3f 1.100\r\n", 1.05 + (c % 5) * 0.02, 0.06 + (c % 3) * 0.02
    else printf "Concrete LOGNOR %.3f %.3f 1.500\r\n", 1.15 + (c % 5) * 0.02, 0.12 + (c % 3) * 0.02
    printf "Dead NORMAL %.3f %.3f 1.350\r\n", 1.00 + (c % 3) * 0.02, 0.08 + (c % 2) * 0.02
    printf "Live GUMBEL %.3f %.3f 1.500\r\n", 0.55 + (c % 4) * 0.05, 0.20 + (c % 3) * 0.05
    for (s = 1; s <= n; s++) { r = 0.05 + 0.9 * (s - 1) / (n > 1 ? n - 1 : 1); printf "0 %.3f %.3f\r\n", 1 - r, r }
  }
}' >"$work/study.txt"


timed() { (cd "$work" && wall_seconds "$build/veskalor" "$@"); }

plain=() csv=() calib=()
for ((r = 0; r < repeats; r++)); do
  plain+=("$(timed study.txt)")
  csv+=("$(timed --csv study.txt)")
  calib+=("$(timed --calibrate Steel --calibrate Concrete --calibrate Live study.txt)")
done
p=$(printf '%s\n' "${plain[@]}" | median)
c=$(printf '%s\n' "${csv[@]}" | median)
k=$(printf '%s\n' "${calib[@]}" | median)
evaluations=$(page_evaluations "$work/study-calibration.html")
echo "threads: $(nproc); sets: $sets; three free factors; median of $repeats runs"
printf 'plain run             %9.3f s\n' "$p"
printf 'plain --csv run       %9.3f s\n' "$c"
printf 'calibration run       %9.3f s\n' "$k"
printf 'evaluations           %9d\n' "$evaluations"
printf 'time per evaluation   %9.2f ms\n' "$(awk -v k="$k" -v p="$p" -v e="$evaluations" 'BEGIN { print 1000 * (k - p) / e }')"
printf 'calibration / --csv   %9.2f (target: at most 5)\n' "$(awk -v k="$k" -v c="$c" 'BEGIN { print k / c }')"
