#!/usr/bin/env bash
# What veskalor's options cost: veskalor on 10,000-set ANALYSIS and DESIGN
# files (the mix of bench/run.sh: 10 sets per case, 100 kinds of case),
# plain and with the options given (--csv by default), on every hardware
# thread; prints the median wall time of each and their ratio. Plain runs
# and runs with the options alternate, so both see the same load of a shared
# machine.
#
#   bench/options.sh [--with "OPTIONS"] [--sets N] [--repeats N] [--build DIR]
#
# bench/csv.sh is bench/options.sh --with --csv; bench/exact.sh is
# bench/options.sh --with --exact.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchsupport.sh"
build=$root/build-bench
sets=10000
repeats=5
with=--csv
while [ $# -gt 0 ]; do
  case $1 in
    --with) with=$2; shift 2 ;;
    --sets) sets=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--with \"OPTIONS\"] [--sets N] [--repeats N] [--build DIR]" >&2; exit 2 ;;
  esac
done

release_build options veskalor casegen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


timed() { wall_seconds "$build/veskalor" "$@"; }

echo "threads: $(nproc); sets: $sets; median of $repeats runs"
printf '%-9s %12s %12s %7s\n' mode "plain (s)" "$with (s)" ratio
for mode in analysis design; do
  "$build/bench/casegen" --sets "$sets" --sets-per-case 10 --kinds 100 --seed 1 --mode "$mode" >"$work/$mode.txt"
  plain=() options=()
  for ((r = 0; r < repeats; r++)); do
    plain+=("$(cd "$work" && timed "$mode.txt")")
    # shellcheck disable=SC2086  # the options are words of their own
    options+=("$(cd "$work" && timed $with "$mode.txt")")
  done
  p=$(printf '%s\n' "${plain[@]}" | median)
  c=$(printf '%s\n' "${options[@]}" | median)
  printf '%-9s %12.3f %12.3f %7.2f\n' "$mode" "$p" "$c" "$(awk -v c="$c" -v p="$p" 'BEGIN { print c / p }')"
done
