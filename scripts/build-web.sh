#!/bin/sh
# Builds the browser game into build-web/: index.html, shavings.js, shavings.wasm and
# shavings.data (the levels and tuning), the web app manifest, the service worker (sw.js) and
# the app icons. Installs the Debian packages it needs when missing.
# The icons are the game's icon (shavings --write-icon, as the desktop entry's is painted),
# built in $SHAVINGS_NATIVE_BUILD when that is a configured build folder, else in build-web-tools/.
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
native=${SHAVINGS_NATIVE_BUILD:-$here/build-web-tools}
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHAVINGS_TESTS=OFF -DSHAVINGS_BENCH=OFF >/dev/null
fi
cmake --build "$native" --target shavings -j "$jobs"
for size in 192 512 48; do
  name=icon-$size.png
  [ "$size" = 48 ] && name=favicon.png
  "$native/app/shavings/shavings" --write-icon "$out/$name" "$size"
done
for f in shavings.js shavings.wasm shavings.data; do cp "$obj/$f" "$out/$f"; done
cp "$here/platform/web/manifest.webmanifest" "$out/"
# The version the service worker keeps the files under: what is served, so any change is a new one.
version=$(cat "$out/shavings.js" "$out/shavings.wasm" "$out/shavings.data" "$out/manifest.webmanifest" \
  "$here/platform/web/index.html" "$here/platform/web/sw.js" | sha256sum | cut -c1-16)
for f in index.html sw.js; do sed "s/@VERSION@/$version/g" "$here/platform/web/$f" > "$out/$f"; done
echo "Built the browser game in $out (version $version)"
