#!/usr/bin/env bash
# Throughput of boldpick: generates a report-like file of about 100 MB (the
# bundled example report repeated), then times boldpick against
# `grep -c "<b>"` on the same file (best of three runs each) and gives
# boldpick's peak memory beside the file's size.
#   bench/boldpick_throughput.sh [build folder] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-boldpick-bench}
megabytes=${2:-100}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target boldpick >/dev/null

if [ ! -x /usr/bin/time ] && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y time >/dev/null 2>&1 || true
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
report="$work/bench.htm"
block="tests/fixtures/example.HTM"
bytes=$((megabytes * 1024 * 1024))
cp "$block" "$report"
while [ "$(stat -c %s "$report")" -lt "$bytes" ]; do
  cat "$report" "$report" >"$work/double" && mv "$work/double" "$report"
done
head -c "$bytes" "$report" >"$work/cut" && mv "$work/cut" "$report"

# Wall time of one run in seconds. The command's output goes to a file, not
# to /dev/null, where GNU grep would stop at the first match.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" >"$work/stdout"
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

best() {
  local best="" t
  for _ in 1 2 3; do
    t=$(seconds "$@")
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

# Peak resident memory of one run in kB: /usr/bin/time when there is one,
# else getrusage of the finished child through Python.
peak_kb() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
  else
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
  fi
}

boldpick=$(realpath "$build/boldpick")
export LC_ALL=C
grep_time=$(best grep -c "<b>" "$report")
boldpick_time=$(best "$boldpick" "$report")
lines=$(($(stat -c %s "$work/benchVSK.dat") / 7))
peak=$(peak_kb "$boldpick" "$report")
size_kb=$(($(stat -c %s "$report") / 1024))

echo "file:            $size_kb kB, $lines bold markers"
echo "grep -c \"<b>\":   $grep_time s"
echo "boldpick:        $boldpick_time s ($(ratio "$boldpick_time" "$grep_time")x grep)"
echo "boldpick peak:   $peak kB resident ($(ratio "$peak" "$size_kb")x the file size)"
