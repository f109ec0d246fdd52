#!/bin/sh
# Plays both balance bot strategies from fresh installs and writes their reports, the figures and
# a chart, then replays the ways a player might farm coins:
#   scripts/balance-report.sh [--levels N] [--seeds K] [--out DIR] [--probes L1,L2,...]
# DIR (default build-relwithdebinfo/balance) gets careful-S.json and naive-S.json for seeds 1-K, balance.json
# (the figures per band of twenty levels over every seed), balance.png and probes.json; the
# figures and the probes are printed too. Builds the runner in build-relwithdebinfo/ (its own
# folder, so it and play.sh's Release build in build/ never rebuild each other).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
levels=60
seeds=1
probes=6,66,120
out="$here/build-relwithdebinfo/balance"
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --seed) seeds=$2; shift 2 ;;  # the older spelling: seeds 1 to S
    --out) out=$2; shift 2 ;;
    --probes) probes=$2; shift 2 ;;
    -h|--help) echo "usage: $0 [--levels N] [--seeds K] [--out DIR] [--probes L1,L2,...]"; exit 0 ;;
    *) echo "usage: $0 [--levels N] [--seeds K] [--out DIR] [--probes L1,L2,...]" >&2; exit 2 ;;
  esac
done
build="$here/build-relwithdebinfo"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target shavings-sim
sim="$build/app/shavings-sim/shavings-sim"
mkdir -p "$out"
status=0
pids=""
for strategy in careful naive; do
  seed=1
  while [ "$seed" -le "$seeds" ]; do
    save="$out/save-$strategy-$seed"
    rm -rf "$save"
    "$sim" --data-dir "$save" --bot "$strategy" --levels "$levels" --seed "$seed" --report "$out/$strategy-$seed.json" &
    pids="$pids $!"
    seed=$((seed + 1))
  done
done
for pid in $pids; do wait "$pid" || status=1; done
# Debian's own python3, where python3-matplotlib is installed.
/usr/bin/python3 "$here/scripts/balance_chart.py" "$out" "$out/balance.json" "$out/balance.png"
echo "wrote $out/balance.json and $out/balance.png"
if [ -n "$probes" ]; then
  /usr/bin/python3 "$here/scripts/balance_probes.py" --sim "$sim" --levels "$probes" --work "$out/probes" --out "$out/probes.json"
fi
exit $status
