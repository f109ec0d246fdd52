#!/bin/sh
# Plays both balance bot strategies from a fresh install and writes their reports and a chart:
#   scripts/balance-report.sh [--levels N] [--seed S] [--out DIR]
# DIR (default build/balance) gets careful.json, naive.json, balance.json (both, with the
# figures per level band) and balance.png. Uses an existing build in build/ or makes one.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
levels=60
seed=1
out="$here/build/balance"
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--levels N] [--seed S] [--out DIR]" >&2; exit 2 ;;
  esac
done
sim="$here/build/app/shavings-sim/shavings-sim"
if [ ! -x "$sim" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$here/build" --target shavings-sim
fi
mkdir -p "$out"
status=0
for strategy in careful naive; do
  save="$out/save-$strategy"
  rm -rf "$save"
  "$sim" --data-dir "$save" --bot "$strategy" --levels "$levels" --seed "$seed" --report "$out/$strategy.json" || status=1
done
# Debian's own python3, where python3-matplotlib is installed.
/usr/bin/python3 "$here/scripts/balance_chart.py" "$out/careful.json" "$out/naive.json" "$out/balance.json" "$out/balance.png"
echo "wrote $out/balance.json and $out/balance.png"
exit $status
