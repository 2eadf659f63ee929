#!/usr/bin/env bash
# What the nearest design point costs: veskalor --csv on the 10,000-set
# ANALYSIS and DESIGN files of bench/options.sh (10 sets per case, 100 kinds
# of case), built from this tree and from a base revision without the
# branch search (by default the parent of the commit that added
# exactform/designpoints.cpp), on every hardware thread or on --threads N.
# The two builds' runs alternate, so both see the same load of a shared
# machine; prints the median wall time of each and their ratio, with the
# core count and the load before and after.
#
#   bench/nearest.sh [--base REV] [--sets N] [--repeats N] [--threads N] [--build DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchsupport.sh"
build=$root/build-bench
sets=10000
repeats=7
threads=
base=
while [ $# -gt 0 ]; do
  case $1 in
    --base) base=$2; shift 2 ;;
    --sets) sets=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--base REV] [--sets N] [--repeats N] [--threads N] [--build DIR]" >&2; exit 2 ;;
  esac
done
if [ -z "$base" ]; then
  added=$(git -C "$root" log --diff-filter=A --format=%H -- exactform/designpoints.cpp | tail -1)
  base=$added^
fi

release_build nearest veskalor casegen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/base"
git -C "$root" archive "$base" | tar -x -C "$work/base"
cmake -S "$work/base" -B "$work/base/build" -DCMAKE_BUILD_TYPE=Release -DVSK_TESTS=OFF >"$work/base.log" 2>&1 &&
  cmake --build "$work/base/build" -j4 --target veskalor >>"$work/base.log" 2>&1 || { cat "$work/base.log"; exit 1; }

timed() {
  local program=$1; shift
  wall_seconds "$program" ${threads:+--threads "$threads"} --csv "$@"
}

echo "cores: $(nproc); threads: ${threads:-every core}; sets: $sets; median of $repeats runs; base $(git -C "$root" rev-parse --short "$base")"
echo "load before: $(uptime)"
printf '%-9s %12s %12s %7s\n' mode "base (s)" "nearest (s)" ratio
for mode in analysis design; do
  "$build/bench/casegen" --sets "$sets" --sets-per-case 10 --kinds 100 --seed 1 --mode "$mode" >"$work/$mode.txt"
  old=() new=()
  for ((r = 0; r < repeats; r++)); do
    old+=("$(cd "$work" && timed "$work/base/build/veskalor" "$mode.txt")")
    new+=("$(cd "$work" && timed "$build/veskalor" "$mode.txt")")
  done
  o=$(printf '%s\n' "${old[@]}" | median)
  n=$(printf '%s\n' "${new[@]}" | median)
  printf '%-9s %12.3f %12.3f %7.2f\n' "$mode" "$o" "$n" "$(awk -v n="$n" -v o="$o" 'BEGIN { print n / o }')"
done
echo "load after: $(uptime)"
