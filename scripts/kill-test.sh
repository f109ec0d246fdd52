#!/bin/sh
# scripts/kill-test.sh N [BUILD_DIR] [JOBS]: N random SIGKILLs of write-heavy runner sessions,
# each store checked after the kill (see scripts/kill_test.py). Exits non-zero on any corrupt,
# damaged, torn or lost store.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-1000}
build=${2:-$here/build}
jobs=${3:-1}
exec python3 "$here/scripts/kill_test.py" "$rounds" --sim "$build/app/shavings-sim/shavings-sim" --jobs "$jobs"
