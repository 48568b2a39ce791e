#!/usr/bin/env bash
# Configures one of the project's build folders with every option it needs
# stated, so that whatever a folder was configured with before (by hand, or by
# another of the scripts) never changes what a script builds or tests.
#
#   tools/configure.sh release|asan|tsan|demo|fuzz
#
#   release  g++, Release, tests and benchmarks: the test command, bench/run, the packages
#   asan     g++, Debug, AddressSanitizer + UndefinedBehaviorSanitizer, the tests
#   tsan     clang, Debug, ThreadSanitizer, the tests
#   demo     g++, Release, the program only
#   fuzz     clang, the libFuzzer targets
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?usage: tools/configure.sh release|asan|tsan|demo|fuzz}
off=(-DVELIMAR_TESTS=OFF -DVELIMAR_BENCH=OFF -DVELIMAR_FUZZ=OFF -DVELIMAR_SANITIZE=)
case $name in
  release|asan|demo) cc=gcc cxx=g++ ;;
  tsan|fuzz) cc=clang-16 cxx=clang++-16 ;;
  *) echo "configure: unknown build folder $name" >&2; exit 2 ;;
esac
compilers=(-DCMAKE_C_COMPILER="$(command -v $cc)" -DCMAKE_CXX_COMPILER="$(command -v $cxx)")
case $name in
  release) options=(-DCMAKE_BUILD_TYPE=Release -DVELIMAR_WERROR=ON -DVELIMAR_LINUX_DESKTOP=ON
             -DVELIMAR_TESTS=ON -DVELIMAR_BENCH=ON -DVELIMAR_FUZZ=OFF -DVELIMAR_SANITIZE=) ;;
  asan) options=(-DCMAKE_BUILD_TYPE=Debug -DVELIMAR_WERROR=ON -DVELIMAR_LINUX_DESKTOP=ON
          -DVELIMAR_TESTS=ON -DVELIMAR_BENCH=OFF -DVELIMAR_FUZZ=OFF -DVELIMAR_SANITIZE=address) ;;
  tsan) options=(-DCMAKE_BUILD_TYPE=Debug -DVELIMAR_WERROR=ON -DVELIMAR_LINUX_DESKTOP=ON
          -DVELIMAR_TESTS=ON -DVELIMAR_BENCH=OFF -DVELIMAR_FUZZ=OFF -DVELIMAR_SANITIZE=thread) ;;
  demo) options=(-DCMAKE_BUILD_TYPE=Release -DVELIMAR_WERROR=OFF -DVELIMAR_LINUX_DESKTOP=ON "${off[@]}") ;;
  fuzz) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELIMAR_WERROR=ON -DVELIMAR_LINUX_DESKTOP=ON
          -DVELIMAR_TESTS=OFF -DVELIMAR_BENCH=OFF -DVELIMAR_FUZZ=ON -DVELIMAR_SANITIZE=) ;;
esac
# A folder first configured with other compilers: CMake would drop its cache
# and configure again without the options given here. Start it over instead.
cache=$root/build/$name/CMakeCache.txt
if [[ -f $cache ]] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v $cxx)" "$cache"; then
  rm -rf "$cache" "$root/build/$name/CMakeFiles"
fi
cmake -G Ninja -S "$root" -B "$root/build/$name" "${compilers[@]}" "${options[@]}" >/dev/null
