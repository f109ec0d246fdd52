#!/bin/sh
# Builds the fuzz targets (clang's libFuzzer, with the address and undefined-behaviour
# sanitizers) into build-fuzz and runs each for a few seconds from its corpus in fuzz/corpus:
# a finding, a crash or an unclean exit fails. New inputs go to a scratch folder, so the
# committed corpus only changes by hand (copy in what a longer run found worth keeping).
# usage: scripts/test-fuzz.sh [SECONDS]   (default 4 per target)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-4}
build=${SHAVINGS_FUZZ_BUILD:-$here/build-fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DSHAVINGS_FUZZ=ON -DSHAVINGS_TESTS=OFF -DSHAVINGS_BENCH=OFF \
  -DSHAVINGS_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_nrbf_reader fuzz_level_file fuzz_protocol
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for t in nrbf:nrbf_reader level:level_file protocol:protocol; do
  corpus=${t%%:*}
  target=${t#*:}
  extra=""
  [ "$corpus" = protocol ] && extra="-dict=$here/fuzz/protocol.dict"
  mkdir -p "$scratch/$corpus"
  echo "fuzz_$target: $seconds s from fuzz/corpus/$corpus"
  # shellcheck disable=SC2086
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=0 \
      -artifact_prefix="$scratch/" $extra "$scratch/$corpus" "$here/fuzz/corpus/$corpus" >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log" >&2
    echo "test-fuzz: fuzz_$target failed (its input, if any, is above)" >&2
    exit 1
  fi
  grep -E '^#[0-9]+ +DONE' "$scratch/$target.log" || tail -n 1 "$scratch/$target.log"
done
