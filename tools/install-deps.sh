#!/bin/sh
# Installs, with apt-get, whichever of the Debian packages a purpose needs is missing.
#   run   build and run the three programs
#   test  also build and run the whole test suite and the benchmarks
#   ci    also the sanitizer build and the fuzzers
# Nothing is done when every package is present. One line on standard error and status 1
# when packages are missing and neither root nor sudo can install them.
set -eu

purpose=${1:-run}
run_packages="cmake make g++ libtbb-dev libcli11-dev libboost-dev libnlopt-cxx-dev libeigen3-dev libtomlplusplus-dev"
test_packages="$run_packages libgtest-dev libbenchmark-dev python3 parallel chromium fonts-dejavu-core"
ci_packages="$test_packages clang-14 libclang-rt-14-dev"

case "$purpose" in
  run) wanted=$run_packages ;;
  test) wanted=$test_packages ;;
  ci) wanted=$ci_packages ;;
  *) echo "install-deps.sh: unknown purpose '$purpose' (run, test or ci)" >&2; exit 2 ;;
esac

# A package counts as present when dpkg has it installed.
missing=""
for package in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $package" ;;
  esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "install-deps.sh: missing packages:$missing; run as root or with sudo to install them" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null ||
   ! $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >/dev/null; then
  echo "install-deps.sh: apt-get could not install:$missing" >&2
  exit 1
fi
