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
# A build folder of the former stand-alone browser project is made again.
if [ -f "$obj/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$here" "$obj/CMakeCache.txt"; then rm -rf "$obj"; fi
# The same module declarations as the native build (the top-level CMakeLists.txt), configured
# for the browser: platform/web/web-packages.cmake stands in for the native packages.
emcmake cmake -S "$here" -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
  -DSHAVINGS_WERROR=ON >/dev/null
# Each module sees only the folders it may use (its include tree), as natively: a wrong include
# fails to compile here too. (The native include check reads platform/web's rule as well.)
cmake --build "$obj" -j "$jobs" --target shavings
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
# The browser's module graph is the native one, less what exists only natively (tests, tools,
# the window): the native include check (IncludeDirections) then covers every browser module.
grep -v '^#' "$obj/module-graph.txt" | sort > "$obj/module-graph.sorted"
grep -v '^#' "$native/module-graph.txt" | sort > "$obj/module-graph.native"
extra=$(comm -23 "$obj/module-graph.sorted" "$obj/module-graph.native")
if [ -n "$extra" ]; then
  printf 'build-web.sh: the browser build declares modules or rules the native one does not:\n%s\n' "$extra" >&2
  exit 1
fi
for f in shavings.js shavings.wasm shavings.data; do cp "$obj/platform/web/$f" "$out/$f"; done
cp "$here/platform/web/manifest.webmanifest" "$out/"
# The version the service worker keeps the files under: what is served, so any change is a new one.
version=$(cat "$out/shavings.js" "$out/shavings.wasm" "$out/shavings.data" "$out/manifest.webmanifest" \
  "$here/platform/web/index.html" "$here/platform/web/sw.js" | sha256sum | cut -c1-16)
for f in index.html sw.js; do sed "s/@VERSION@/$version/g" "$here/platform/web/$f" > "$out/$f"; done
# The page's own words come from the game's text table.
python3 "$here/scripts/page_texts.py" "$here/data/texts" "$out/index.html" "$out/index.html.tmp"
mv "$out/index.html.tmp" "$out/index.html"
echo "Built the browser game in $out (version $version)"
