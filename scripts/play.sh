#!/bin/sh
# Sets up a fresh Debian machine, builds the game and runs it. Extra arguments go to the game.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHAVINGS_TESTS=OFF -DSHAVINGS_BENCH=OFF
cmake --build "$here/build" --target shavings
exec "$here/build/app/shavings/shavings" "$@"
