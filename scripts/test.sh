#!/bin/sh
# Sets up a fresh Debian machine, builds everything (warnings are errors) and runs every test,
# then the tests again in a sanitizer build (scripts/test-sanitize.sh), runs the fuzz targets
# briefly (scripts/test-fuzz.sh), then builds the browser game and plays it in a real Chromium
# (scripts/test-web.sh).
# Extra arguments go to ctest and skip the browser test, e.g. scripts/test.sh -R Routine
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh" play test web
# Optimised as the game ships, without debug information: it costs about 40 % of the compile
# time, and CI may have two cores. (For a debugger, configure a build of your own.)
cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DSHAVINGS_WERROR=ON
cmake --build "$here/build-test"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$here/build-test" --output-on-failure -j "$jobs" "$@"
# Every shipped level and tuning file read as the game reads them (about a second).
"$here/build-test/app/shavings-levels/shavings-levels" --assets "$here/data" check
# The whole tree again with clang and libc++, its quicker tests run, its runner playing the
# shared scripted session exactly as gcc's.
"$here/scripts/test-clang.sh" "$here/build-test/app/shavings-sim/shavings-sim" "$@"
# Then the same suite under the address and undefined-behaviour sanitizers.
"$here/scripts/test-sanitize.sh" "$@"
# Each fuzz target for a few seconds from its corpus.
if [ $# -eq 0 ]; then "$here/scripts/test-fuzz.sh"; fi
if [ $# -eq 0 ]; then "$here/scripts/test-web.sh"; fi
