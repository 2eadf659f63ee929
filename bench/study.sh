#!/usr/bin/env bash
# What a study file costs: veskalor on a study of 40 situations, each a
# resistance (four materials, each with its own divisor) under a dead load
# and three variable actions (so three Turkstra modes), 50 load ratios chi,
# designed by 6.10a and 6.10b, with four free factors (gamma_G, gamma_Q and
# two of the divisors), on every hardware thread; against the --csv run of
# the situations file it writes (the same design points, once, as a case
# file). Prints the median wall time of each, their ratio, the optimiser's
# evaluations and the time per evaluation (the study run over its
# evaluations, as the solves dominate it).
#
#   bench/study.sh [--repeats N] [--build DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/benchsupport.sh"
build=$root/build-bench
repeats=5
while [ $# -gt 0 ]; do
  case $1 in
    --repeats) repeats=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--repeats N] [--build DIR]" >&2; exit 2 ;;
  esac
done

release_build study veskalor

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The study: situation s takes material s % 4 and shares of its three
# variable actions that vary with s, the same on every run.
awk 'BEGIN {
  print "[study]\ntarget_beta = 3.8\n"
  print "[factors.gamma_G]\nvalue = 1.35\nlower = 1.0\nupper = 2.0\n"
  print "[factors.gamma_Q]\nvalue = 1.5\nlower = 1.0\nupper = 2.5\n"
  print "[factors.xi]\nvalue = 0.85\n"
  print "[factors.psi_0]\nvalue = 0.7\n"
  split("1.0 1.0 1.5 1.3", start, " ")
  for (m = 1; m <= 4; m++) {
    printf "[factors.gamma_M_%d]\nvalue = %s\n", m, start[m]
    if (m <= 2) printf "lower = 0.8\nupper = 2.0\n"
    printf "\n[resistances.R%d]\ndist = \"LOGNOR\"\nbias = %.3f\ncov = %.3f\ndivisor = \"gamma_M_%d\"\n\n",
      m, 1.1 + 0.05 * m, 0.06 + 0.02 * m, m
  }
  print "[actions.Dead]\nkind = \"permanent\"\ndist = \"NORMAL\"\nbias = 1.0\ncov = 0.1\n"
  split("Imposed Snow Wind", name, " ")
  for (a = 1; a <= 3; a++)
    printf "[actions.%s]\nkind = \"variable\"\nleading = { dist = \"GUMBEL\", bias = %.2f, cov = %.2f }\n" \
      "accompanying = { dist = \"GAMMA\", bias = 0.3, cov = %.2f }\n\n", name[a], 0.8 + 0.05 * a, 0.25 + 0.03 * a,
      0.6 + 0.1 * a
  print "[[equations]]\nname = \"6.10a\"\nterms = [\"gamma_G * Dead\", \"gamma_Q * psi_0 * lead\", \"gamma_Q * psi_0 * acc\"]\n"
  print "[[equations]]\nname = \"6.10b\"\nterms = [\"xi * gamma_G * Dead\", \"gamma_Q * lead\", \"gamma_Q * psi_0 * acc\"]\n"
  for (s = 1; s <= 40; s++) {
    i = 0.2 + 0.6 * (s % 5) / 4; w = (1 - i) * (0.3 + 0.4 * (s % 3) / 2)
    printf "[[situations]]\nname = \"S%d\"\nresistance = \"R%d\"\nactions = [\"Dead\", \"Imposed\", \"Snow\", \"Wind\"]\n" \
      "chi = { from = 0.01, to = 0.99, step = 0.02 }\nshares = [%.4f, %.4f, %.4f]\n\n", s, 1 + s % 4, i, w, 1 - i - w
  }
}' >"$work/s.toml"

timed() { (cd "$work" && wall_seconds "$build/veskalor" "$@"); }

studies=() csv=()
for ((r = 0; r < repeats; r++)); do
  studies+=("$(timed s.toml)")
  csv+=("$(timed --csv s-situations.txt)")
done
k=$(printf '%s\n' "${studies[@]}" | median)
c=$(printf '%s\n' "${csv[@]}" | median)
evaluations=$(page_evaluations "$work/s-calibration.html")
points=$(($(wc -l <"$work/s-calibration.csv") - 1))
echo "threads: $(nproc); 40 situations x 50 chi x 3 modes ($points mode rows), four free factors; median of $repeats runs"
printf 'study run             %9.3f s\n' "$k"
printf 'situations --csv run  %9.3f s\n' "$c"
printf 'evaluations           %9d\n' "$evaluations"
printf 'time per evaluation   %9.2f ms\n' "$(awk -v k="$k" -v e="$evaluations" 'BEGIN { print 1000 * k / e }')"
printf 'study / --csv         %9.2f (target: at most 5)\n' "$(awk -v k="$k" -v c="$c" 'BEGIN { print k / c }')"
