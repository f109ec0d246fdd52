#!/bin/sh
# scripts/kill-test.sh N [BUILD_DIR] [JOBS]: N random SIGKILLs of write-heavy runner sessions,
# each store checked after the kill (see scripts/kill_test.py). Exits non-zero on any corrupt,
# damaged, torn or lost store.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: $0 [N] [BUILD_DIR] [JOBS]   (default: 1000 kills of build/'s runner, one at a time)"
case "${1:-}" in -h|--help) echo "$usage"; exit 0 ;; esac
rounds=${1:-1000}
build=${2:-$here/build}
jobs=${3:-1}
for n in "$rounds" "$jobs"; do
  case "$n" in
    ''|*[!0-9]*|0) echo "kill-test.sh: N and JOBS are whole numbers from 1, not \"$n\"" >&2; echo "$usage" >&2; exit 2 ;;
  esac
done
sim="$build/app/shavings-sim/shavings-sim"
if [ ! -x "$sim" ]; then
  echo "kill-test.sh: no runner at $sim; build it first (cmake --build $build --target shavings-sim)" >&2
  echo "or name the build folder that has one: $0 $rounds BUILD_DIR" >&2
  exit 2
fi
exec python3 "$here/scripts/kill_test.py" "$rounds" --sim "$sim" --jobs "$jobs"
