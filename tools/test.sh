#!/usr/bin/env bash
# Every test of the project, from a fresh Debian 12 as root: installs the
# packages, builds, runs the unit tests plain and under AddressSanitizer +
# UndefinedBehaviorSanitizer, starts the headless test desktop, runs the
# process, desktop and addon tests against the real backend, runs each fuzz
# target for a bounded time, and stops the desktop again; then the Wayland
# backend's tests under the headless Wayland desktop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

step() { echo; echo "==== $* ===="; }

step "packages"
tools/install-deps.sh build test desktop wayland

step "build"
cmake -G Ninja -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build/release -j "$jobs"

step "build with AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -G Ninja -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVELIMAR_SANITIZE=ON -DVELIMAR_BENCH=OFF >/dev/null
ninja -C build/asan -j "$jobs"

step "unit tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE 'desktop|soak'

step "test desktop"
tools/test-desktop.sh start >/dev/null
trap 'tools/test-desktop.sh stop' EXIT
eval "$(tools/test-desktop.sh env)"

step "every test of the release build, the desktop ones against the real backend"
ctest --test-dir build/release --output-on-failure -j "$jobs" -LE wayland

step "the Wayland backend under the headless Wayland desktop"
(
  tools/wayland-desktop.sh start >/dev/null
  trap 'tools/wayland-desktop.sh stop' EXIT
  eval "$(tools/wayland-desktop.sh env)"
  ctest --test-dir build/release --output-on-failure -L wayland
)

step "fuzz targets, bounded"
tools/fuzz.sh --seconds "${VELIMAR_FUZZ_SECONDS:-12}"

step "all tests passed"
