#!/bin/sh
# Builds the browser game into build-web/: index.html, shavings.js, shavings.wasm and
# shavings.data (the levels and tuning). Installs the Debian packages it needs when missing.
# Any static web server can host the folder (scripts/play.sh --web serves it on this machine).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build-web"      # exactly what is served
obj="$here/build-web-obj"  # the build tree
"$here/scripts/setup-debian.sh"
# Emscripten's optimiser runs on node and needs Debian's acorn.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH
jobs=${SHAVINGS_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$out"
emcmake cmake -S "$here/platform/web" -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$obj" -j "$jobs"
for f in shavings.js shavings.wasm shavings.data; do cp "$obj/$f" "$out/$f"; done
cp "$here/platform/web/index.html" "$out/index.html"
echo "Built the browser game in $out"
