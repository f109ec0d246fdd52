#!/bin/sh
# Plays both balance bot strategies from fresh installs and writes their reports, the figures,
# the price ladders and charts, then replays the ways a player might farm coins:
#   scripts/balance-report.sh [--levels N] [--seeds K] [--out DIR] [--probes L1,L2,...] [--data DATA]
#   scripts/balance-report.sh --compare DATA_A DATA_B [--levels N] [--seeds K] [--out DIR]
# DIR (default build-relwithdebinfo/balance) gets careful-S.json and naive-S.json for seeds 1-K,
# balance.json (the figures per band of twenty levels over every seed, and the price ladders),
# balance.png (the outcomes), balance-prices.png (the upgrade and buy prices) and probes.json;
# the figures and the probes are printed too. DATA (default: the source tree's data) is the
# data folder played.
# --compare plays both strategies on each of two data folders (their reports in DIR/a and DIR/b)
# and writes compare.json and compare.png: the bands of A and B side by side, and both price
# ladders. No probes then.
# Builds the runner in build-relwithdebinfo/ (its own folder, so it and play.sh's Release build in
# build/ never rebuild each other).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: $0 [--levels N] [--seeds K] [--out DIR] [--probes L1,L2,...] [--data DATA]
       $0 --compare DATA_A DATA_B [--levels N] [--seeds K] [--out DIR]"
levels=60
seeds=1
probes=6,66,120
data="$here/data"
data_a=""
data_b=""
out="$here/build-relwithdebinfo/balance"
need() {  # an option's value must be there
  if [ "$2" -lt 2 ]; then echo "balance-report.sh: $1 needs a value" >&2; echo "$usage" >&2; exit 2; fi
}
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) need "$1" $#; levels=$2; shift 2 ;;
    --seeds) need "$1" $#; seeds=$2; shift 2 ;;
    --seed) need "$1" $#; seeds=$2; shift 2 ;;  # the older spelling: seeds 1 to S
    --out) need "$1" $#; out=$2; shift 2 ;;
    --probes) need "$1" $#; probes=$2; shift 2 ;;
    --data) need "$1" $#; data=$2; shift 2 ;;
    --compare)
      if [ $# -lt 3 ]; then echo "balance-report.sh: --compare needs two data folders" >&2; echo "$usage" >&2; exit 2; fi
      data_a=$2; data_b=$3; shift 3 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) echo "balance-report.sh: unknown argument \"$1\"" >&2; echo "$usage" >&2; exit 2 ;;
  esac
done
for n in "$levels" "$seeds"; do
  case "$n" in
    ''|*[!0-9]*|0) echo "balance-report.sh: --levels and --seeds take a whole number from 1, not \"$n\"" >&2; exit 2 ;;
  esac
done
# Absolute, for the bots and the chart wherever they run.
absolute() { if [ -d "$1" ]; then (cd "$1" && pwd); else echo "$1"; fi; }
data=$(absolute "$data")
if [ -n "$data_a" ]; then data_a=$(absolute "$data_a"); data_b=$(absolute "$data_b"); fi
build="$here/build-relwithdebinfo"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target shavings-sim shavings-tuning shavings-levels
sim="$build/app/shavings-sim/shavings-sim"
tuning_tool="$build/app/shavings-tuning/shavings-tuning"

# A data folder the game would refuse is said at once, not after the bots fail one by one.
check_data() {
  if [ ! -d "$1/tuning" ]; then echo "balance-report.sh: $1 is not a data folder (it has no tuning/)" >&2; exit 2; fi
  if ! problems=$("$build/app/shavings-levels/shavings-levels" --assets "$1" check 2>&1); then
    echo "balance-report.sh: the data in $1 does not load:" >&2
    echo "$problems" | grep -v '^checked ' >&2
    exit 1
  fi
}

# Both strategies on the data folder $1, reports into $2; answers 1 when a bot failed.
play() {
  mkdir -p "$2"
  pids=""
  for strategy in careful naive; do
    seed=1
    while [ "$seed" -le "$seeds" ]; do
      save="$2/save-$strategy-$seed"
      rm -rf "$save"
      SHAVINGS_DATA="$1" "$sim" --data-dir "$save" --bot "$strategy" --levels "$levels" --seed "$seed" \
        --report "$2/$strategy-$seed.json" &
      pids="$pids $!"
      seed=$((seed + 1))
    done
  done
  failed=0
  for pid in $pids; do wait "$pid" || failed=1; done
  return $failed
}

status=0
# Debian's own python3, where python3-matplotlib is installed.
if [ -n "$data_a" ]; then
  check_data "$data_a"
  check_data "$data_b"
  play "$data_a" "$out/a" || status=1
  play "$data_b" "$out/b" || status=1
  /usr/bin/python3 "$here/scripts/balance_chart.py" --compare "$out/a" "$out/b" "$out/compare.json" "$out/compare.png" \
    --data-a "$data_a" --data-b "$data_b" --tuning-tool "$tuning_tool"
  echo "wrote $out/compare.json and $out/compare.png"
  exit $status
fi
check_data "$data"
play "$data" "$out" || status=1
/usr/bin/python3 "$here/scripts/balance_chart.py" "$out" "$out/balance.json" "$out/balance.png" \
  --data "$data" --tuning-tool "$tuning_tool"
echo "wrote $out/balance.json, $out/balance.png and $out/balance-prices.png"
if [ -n "$probes" ]; then
  SHAVINGS_DATA="$data" /usr/bin/python3 "$here/scripts/balance_probes.py" --sim "$sim" --levels "$probes" \
    --work "$out/probes" --out "$out/probes.json"
fi
exit $status
