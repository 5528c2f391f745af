#!/bin/sh
# Builds the browser version and plays it in headless Chromium. Prints SKIP and exits 0 when
# emscripten, chromium or node is missing; installs playwright-core here when it is not.
# With a folder (an unpacked web zip, say) it plays that one as it stands and builds nothing.
set -e
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "SKIP: node and npm are needed for the browser test"
    exit 0
fi
if [ -z "${1:-}" ] && ! command -v em++ >/dev/null 2>&1; then
    echo "SKIP: em++ not found, the browser version cannot be built (Debian: apt-get install emscripten)"
    exit 0
fi
if ! command -v chromium >/dev/null 2>&1 && [ -z "$CHROMIUM" ]; then
    echo "SKIP: chromium not found on PATH (Debian: apt-get install chromium)"
    exit 0
fi
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
    (cd "$here" && npm install --no-package-lock --no-audit --no-fund --loglevel=error)
fi
if [ -n "${1:-}" ]; then
    exec node "$here/browser_test.mjs" "$(cd "$1" && pwd)"
fi
# A folder of its own, so the test never plays an older build left in build-web/.
out="$repo/build-web-test"
rm -rf "$out"
"$repo/web/build.sh" "$out"
exec node "$here/browser_test.mjs" "$out"
