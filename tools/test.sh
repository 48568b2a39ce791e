#!/usr/bin/env bash
# Every test of the project, from a fresh Debian 12 as root: installs the
# packages; builds the release configuration and runs all of its tests, the
# desktop ones against the real backend on the headless test desktop; runs the
# tests that need no display under AddressSanitizer + UndefinedBehaviorSanitizer
# and the threaded parts under ThreadSanitizer; runs the Wayland backend's
# tests under the headless Wayland desktop; builds the .deb and the tarball and
# checks them installed; runs each fuzz target for a bounded time.
#
# Each build folder is configured with all of its options (tools/configure.sh),
# whatever it was configured with before; a ctest run that finds no test
# fails, and the number of tests each run ran is printed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
logs=build/test-logs
summary=()

started=$SECONDS
step() { echo; echo "==== $* ==== ($(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s)"; }
# run_tests NAME FOLDER CTEST-ARGUMENTS...: runs the tests, keeps the log, notes the count.
run_tests() {
  local name=$1 folder=$2; shift 2
  ctest --test-dir "$folder" --no-tests=error --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$logs/$name.log"
  count_tests "$name"
}
# count_tests NAME: the count a finished run wrote into its log.
count_tests() {
  local name=$1 ran
  ran=$(sed -n 's/.* tests passed, [0-9]* tests failed out of \([0-9]*\)$/\1/p' "$logs/$name.log" | tail -1)
  if [[ -z $ran || $ran == 0 ]]; then echo "$name: no test ran" >&2; exit 1; fi
  summary+=("$name: $ran tests passed")
}
# Each label must have tests in the release build: a folder that lost a part
# of the project (a desktop build switched off) would otherwise pass short.
require_labels() {
  local label count
  for label in "$@"; do
    count=$(ctest --test-dir build/release -N -L "^$label\$" | sed -n 's/^Total Tests: //p')
    if [[ -z $count || $count == 0 ]]; then echo "the release build has no $label tests" >&2; exit 1; fi
  done
}

step "packages"
tools/install-deps.sh build test desktop wayland package
mkdir -p "$logs"

step "build"
tools/configure.sh release
ninja -C build/release -j "$jobs"
require_labels unit threads desktop soak wayland

step "build with AddressSanitizer + UndefinedBehaviorSanitizer (the tests that need no display)"
tools/configure.sh asan
ninja -C build/asan -j "$jobs" tests_unit

step "tests under AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
run_tests asan build/asan -L '^unit$'
unset ASAN_OPTIONS UBSAN_OPTIONS

step "build with ThreadSanitizer (the threaded parts)"
tools/configure.sh tsan
ninja -C build/tsan -j "$jobs" tests_threads

step "tests under ThreadSanitizer"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
run_tests tsan build/tsan -L '^threads$'
unset TSAN_OPTIONS

step "test desktop"
tools/test-desktop.sh start >/dev/null
trap 'tools/test-desktop.sh stop' EXIT
eval "$(tools/test-desktop.sh env)"

step "every test of the release build, the desktop ones against the real backend"
run_tests release build/release -LE wayland

step "the Wayland backend under the headless Wayland desktop"
(
  tools/wayland-desktop.sh start >/dev/null
  trap 'tools/wayland-desktop.sh stop' EXIT
  eval "$(tools/wayland-desktop.sh env)"
  ctest --test-dir build/release --no-tests=error --output-on-failure -L wayland 2>&1 | tee "$logs/wayland.log"
)
count_tests wayland

step "the .deb and the tarball, installed"
tools/check-packages.sh build/release 2>&1 | tee "$logs/packages.log"
summary+=("packages: $(tail -1 "$logs/packages.log")")

step "fuzz targets, bounded"
tools/fuzz.sh --seconds "${VELIMAR_FUZZ_SECONDS:-12}"
summary+=("fuzz: every target ran ${VELIMAR_FUZZ_SECONDS:-12} s without a crash")

step "all tests passed"
printf '%s\n' "${summary[@]}"
