# Shared by the timing scripts: sourced, not run.

# Configures BUILD (made absolute in place) as a Release build and builds the
# targets named after it; the tools' output goes to BUILD/NAME-build.log and
# is shown only when a step fails.
release_build() {
  local name=$1; shift
  mkdir -p "$build"
  build=$(cd "$build" && pwd)
  local log=$build/$name-build.log
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$log" 2>&1 || { cat "$log"; exit 1; }
  cmake --build "$build" -j4 --target "$@" >>"$log" 2>&1 || { cat "$log"; exit 1; }
}

# The median of the numbers on standard input, one per line.
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# Runs COMMAND ARGS with its standard streams on /dev/null, whatever its
# status, and prints the wall seconds it took.
wall_seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

# The optimiser's evaluations a calibration page PAGE tells.
page_evaluations() { grep -o '<tr><th>Evaluations</th><td>[0-9]*' "$1" | grep -o '[0-9]*$'; }
