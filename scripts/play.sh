#!/bin/sh
# Sets up a fresh Debian machine, builds the game and its tools (every executable of the README,
# in build/, Release) and runs the game. Extra arguments go to the game.
#   --web [--host ADDRESS] [--port N] [--https]
#       builds the browser game and serves build-web/ instead (scripts/serve-web.py: compressed,
#       with cache headers for the offline copy), by default on http://127.0.0.1:8080.
#       --host 0.0.0.0 serves the machine's network, for a phone; a phone wants --https with it
#       (a service worker and lasting storage need a secure context): TLS with a self-signed
#       certificate made by openssl in build-web-tls/ (the README says how a phone trusts it).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--web" ]; then
  shift
  host=127.0.0.1
  port=8080
  https=no
  while [ $# -gt 0 ]; do
    case "$1" in
      --host) [ $# -ge 2 ] || { echo "play.sh: --host needs an address" >&2; exit 2; }; host=$2; shift 2 ;;
      --port) [ $# -ge 2 ] || { echo "play.sh: --port needs a number" >&2; exit 2; }; port=$2; shift 2 ;;
      --https) https=yes; shift ;;
      *) echo "play.sh: unknown argument \"$1\" (--web takes --host ADDRESS, --port N and --https)" >&2; exit 2 ;;
    esac
  done
  case "$port" in ''|*[!0-9]*) echo "play.sh: --port needs a number, got \"$port\"" >&2; exit 2 ;; esac
  "$here/scripts/build-web.sh"
  shown=$host
  [ "$host" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | cut -d' ' -f1)
  shown=${shown:-$host}
  scheme=http
  set --
  if [ "$https" = yes ]; then
    command -v openssl >/dev/null 2>&1 || { echo "play.sh: --https needs openssl (apt-get install openssl)" >&2; exit 1; }
    tls="$here/build-web-tls"
    mkdir -p "$tls"
    # One certificate per address: made again when the machine's address changed.
    case "$shown" in *[!0-9.]*) san="DNS:$shown" ;; *) san="IP:$shown" ;; esac
    if [ ! -f "$tls/cert.pem" ] || [ "$(cat "$tls/san" 2>/dev/null)" != "$san" ]; then
      (umask 077 && openssl req -x509 -newkey rsa:2048 -nodes -days 825 -sha256 -keyout "$tls/key.pem" -out "$tls/cert.pem" \
        -subj "/CN=Shavings on $shown" -addext "subjectAltName=$san,DNS:localhost,IP:127.0.0.1" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,digitalSignature,keyCertSign" \
        -addext "extendedKeyUsage=serverAuth" 2>/dev/null) || { echo "play.sh: openssl could not make a certificate" >&2; exit 1; }
      echo "$san" > "$tls/san"
      cp "$tls/cert.pem" "$tls/shavings.crt"
    fi
    scheme=https
    set -- --cert "$tls/cert.pem" --key "$tls/key.pem"
    echo "TLS certificate: $tls/shavings.crt (install it on the phone as the README says)"
  fi
  echo "Shavings in the browser: $scheme://$shown:$port/  (Ctrl+C stops the server)"
  [ "$host" = 0.0.0.0 ] && echo "Open that address on a phone on the same network."
  exec python3 "$here/scripts/serve-web.py" "$here/build-web" --host "$host" --port "$port" "$@"
fi
"$here/scripts/setup-debian.sh" play
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHAVINGS_TESTS=OFF -DSHAVINGS_BENCH=OFF
cmake --build "$here/build"
exec "$here/build/app/shavings/shavings" "$@"
