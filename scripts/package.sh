#!/bin/sh
# Makes what can be shipped, in build-package/:
#   shavings_<version>_<arch>.deb  the native game and its tools (cpack -G DEB of a Release build
#                                  in build/, installed under /usr)
#   shavings-web-<version>.zip     the browser build (build-web/, scripts/build-web.sh), a static
#                                  folder any web server can host
# Then installs the package's files into a scratch folder and runs the installed game headless
# from another working directory, so a package that cannot find its data fails here.
#   scripts/package.sh [--no-web]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
web=1
case "${1:-}" in
  "") ;;
  --no-web) web=0 ;;
  -h|--help) sed -n '2,10p' "$0" | cut -c3-; exit 0 ;;
  *) echo "package.sh: unknown argument \"$1\" (only --no-web)" >&2; exit 2 ;;
esac
out="$here/build-package"
"$here/scripts/setup-debian.sh" play package
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHAVINGS_TESTS=OFF -DSHAVINGS_BENCH=OFF >/dev/null
cmake --build "$here/build"
mkdir -p "$out"
(cd "$here/build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
version=$(sed -n 's/^project(Shavings VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
deb=$(ls -t "$out"/shavings_"$version"_*.deb | head -n 1)
echo "package.sh: $deb"

# The installed game, headless, run from elsewhere with a fresh save folder.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check/root"
mkdir "$check/elsewhere"
(cd "$check/elsewhere" && env -u SHAVINGS_DATA "$check/root/usr/bin/shavings" --headless --frames 120 \
  --data-dir "$check/save" >"$check/run.txt")
grep -q "ran 120 frames" "$check/run.txt"
(cd "$check/elsewhere" && env -u SHAVINGS_DATA "$check/root/usr/bin/shavings-levels" check >/dev/null)
echo "package.sh: the installed game ran headless and its data checked from $check/elsewhere"

if [ "$web" = 1 ]; then
  "$here/scripts/build-web.sh"
  zip="$out/shavings-web-$version.zip"
  rm -f "$zip"
  (cd "$here" && python3 -m zipfile -c "$zip" build-web/index.html build-web/shavings.js build-web/shavings.wasm \
     build-web/shavings.data build-web/sw.js build-web/manifest.webmanifest build-web/icon-192.png build-web/icon-512.png \
     build-web/favicon.png)
  echo "package.sh: $zip"
fi
