#!/bin/sh
# Builds the browser game and runs its end-to-end test (tests/web/web_test.mjs): Playwright's
# driver, pinned in tests/web/package-lock.json, on Debian's chromium, headless.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
# The test build's libraries paint the app icons when it is there (scripts/test.sh made it).
if [ -z "${SHAVINGS_NATIVE_BUILD:-}" ] && [ -f "$here/build-test/CMakeCache.txt" ]; then
  SHAVINGS_NATIVE_BUILD="$here/build-test"
  export SHAVINGS_NATIVE_BUILD
fi
"$here/scripts/build-web.sh"
if ! command -v npm >/dev/null 2>&1; then
  # Some Node.js packagings bring npm along; Debian's own is a package of its own.
  if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
fi
cd "$here/tests/web"
# Exactly the locked version, fetched once (never a browser: the test drives /usr/bin/chromium).
if [ ! -f node_modules/playwright-core/package.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
node web_test.mjs "$here/build-web"
