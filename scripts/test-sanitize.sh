#!/bin/sh
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (-O1, line
# tables only, no benchmarks), run with leaks checked. Only the GL driver's own leaks are
# suppressed, by name (scripts/lsan.supp). Extra arguments go to ctest.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${SHAVINGS_SANITIZE_BUILD:-$here/build-sanitize}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DSHAVINGS_WERROR=ON -DSHAVINGS_BENCH=OFF -DSHAVINGS_SANITIZE=address,undefined
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$here/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc 2>/dev/null || echo 2)
# The kill test is about the store on disk, not memory: the normal build runs it. So are the
# balance runs about the tuning's numbers (fifteen times slower here, and their code is what the
# scenarios and the monkey play), and the window tours spend their time in software GL: the
# normal build runs them too.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE 'kill|window' -E '^Balance[.]' "$@"
