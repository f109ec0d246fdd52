#!/bin/sh
# Sets up a fresh Debian machine, builds the game and its tools (every executable of the README,
# in build/, Release) and runs the game. Extra arguments go to the game.
#   --web [--host ADDRESS] [--port N]   builds the browser game and serves build-web/ instead
#                                       (default http://127.0.0.1:8080; --host 0.0.0.0 for a phone)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--web" ]; then
  shift
  host=127.0.0.1
  port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --host) [ $# -ge 2 ] || { echo "play.sh: --host needs an address" >&2; exit 2; }; host=$2; shift 2 ;;
      --port) [ $# -ge 2 ] || { echo "play.sh: --port needs a number" >&2; exit 2; }; port=$2; shift 2 ;;
      *) echo "play.sh: unknown argument \"$1\" (--web takes --host ADDRESS and --port N)" >&2; exit 2 ;;
    esac
  done
  case "$port" in ''|*[!0-9]*) echo "play.sh: --port needs a number, got \"$port\"" >&2; exit 2 ;; esac
  "$here/scripts/build-web.sh"
  shown=$host
  [ "$host" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | cut -d' ' -f1)
  echo "Shavings in the browser: http://${shown:-$host}:$port/  (Ctrl+C stops the server)"
  [ "$host" = 0.0.0.0 ] && echo "Open that address on a phone on the same network."
  exec python3 -m http.server "$port" --bind "$host" --directory "$here/build-web"
fi
"$here/scripts/setup-debian.sh" play
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHAVINGS_TESTS=OFF -DSHAVINGS_BENCH=OFF
cmake --build "$here/build"
exec "$here/build/app/shavings/shavings" "$@"
