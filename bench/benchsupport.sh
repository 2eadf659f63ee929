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
