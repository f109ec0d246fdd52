#!/bin/sh
# Builds the automation runner with clang and libc++ (the browser build's compiler and library)
# into build-clang, plays the shared scripted session with it and with the gcc runner, and fails
# unless every answer, the final state included, is byte for byte the same.
# usage: scripts/test-clang.sh [GCC_RUNNER]   (default: the runner scripts/test.sh builds)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
gcc_runner=${1:-$here/build-test/app/shavings-sim/shavings-sim}
script=$here/tests/app/scenarios/buy_merge_win_drops.jsonl
seed=11
if [ ! -x "$gcc_runner" ]; then
  echo "test-clang: no gcc runner at $gcc_runner (build it first, or name it)" >&2
  exit 1
fi

# Only the runner's targets, at -O1 without debug information: this build is here to compile
# and to play, not to be fast.
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-clang" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DSHAVINGS_WERROR=ON -DSHAVINGS_TESTS=OFF -DSHAVINGS_BENCH=OFF >/dev/null
cmake --build "$here/build-clang" --target shavings-sim
clang_runner=$here/build-clang/app/shavings-sim/shavings-sim

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gcc_runner" --seed $seed --data-dir "$work/gcc" --script "$script" >"$work/gcc.jsonl"
"$clang_runner" --seed $seed --data-dir "$work/clang" --script "$script" >"$work/clang.jsonl"

if grep -q '"ok":false' "$work/gcc.jsonl"; then
  echo "test-clang: the scripted session failed a command with the gcc runner:" >&2
  grep -n '"ok":false' "$work/gcc.jsonl" | head -5 >&2
  exit 1
fi
if ! cmp -s "$work/gcc.jsonl" "$work/clang.jsonl"; then
  echo "test-clang: the clang runner answered differently from the gcc runner ($script, seed $seed):" >&2
  diff "$work/gcc.jsonl" "$work/clang.jsonl" | cut -c1-400 | head -20 >&2
  exit 1
fi
final=$(tail -n 1 "$work/gcc.jsonl")
echo "test-clang: gcc and clang runners agree on all $(wc -l <"$work/gcc.jsonl") answers;" \
  "final $(echo "$final" | grep -o '"level":[0-9]*,"level_type"' | cut -d, -f1)," \
  "$(echo "$final" | grep -o '"coins":[0-9-]*'), $(echo "$final" | grep -o '"board":\[[^]]*\]')"
