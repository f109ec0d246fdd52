#!/bin/sh
# The whole tree, tests included, built with clang and libc++ (the browser build's compiler and
# library) and warnings as errors, into build-clang (GoogleTest built there from Debian's sources,
# as the packaged one is for libstdc++). Its suite then runs, but for the long runs the gcc build
# already makes (the window tours, the kill test, the balance bots, the long monkey run): a
# compiler difference shows in any test. Among what runs, the shared scripted session must play
# to its golden value and answer every command exactly as the gcc runner does.
# usage: scripts/test-clang.sh [GCC_RUNNER] [ctest arguments]
#        (default: the runner scripts/test.sh builds)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
gcc_runner=${1:-$here/build-test/app/shavings-sim/shavings-sim}
[ $# -gt 0 ] && shift
if [ ! -x "$gcc_runner" ]; then
  echo "test-clang: no gcc runner at $gcc_runner (build it first, or name it)" >&2
  exit 1
fi
case $gcc_runner in /*) ;; *) gcc_runner=$(pwd)/$gcc_runner ;; esac

# At -O1 without debug information and without the benchmarks: this build is here to compile
# and to play, not to be fast.
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-clang" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DSHAVINGS_WERROR=ON -DSHAVINGS_BENCH=OFF \
  -DSHAVINGS_GTEST_SOURCE=/usr/src/googletest -DSHAVINGS_COMPARE_RUNNER="$gcc_runner" >/dev/null
cmake --build "$here/build-clang"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$here/build-clang" --output-on-failure -j "$jobs" -LE 'window|kill' \
  -E '^(Balance[.]|Monkey[.]AShortRunBreaksNoInvariant$)' "$@"
