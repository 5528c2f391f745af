#!/bin/sh
# Builds the browser version into build-web/: the page, the game's script, its WebAssembly and
# its pictures, and the icon. Needs Debian's emscripten. Usage: web/build.sh [output folder]
set -e
cd "$(dirname "$0")/.."
out="${1:-build-web}"
mkdir -p "$out"

if ! command -v em++ >/dev/null 2>&1; then
    echo "web/build.sh: em++ not found; install Debian's emscripten package" >&2
    exit 1
fi
# Debian's emscripten runs its optimiser's JavaScript tools with the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
version=$(tools/version.sh)

# Every game module in src/, plus the browser profile.
# -sASYNCIFY: the game's loops block in SDL_Delay, which then hands control back to the page.
# --use-preload-plugins: the browser decodes the PNGs at load, so IMG_Load finds them (the page
# leaves the WAVs to Mix_LoadWAV, which plays them through the page's AudioContext).
# -lidbfs.js: the home folder is kept in IndexedDB.
# -sEXIT_RUNTIME=0: the page's listeners still work after the game has quit.
em++ -std=c++17 -O2 -Wall -Wextra -Isrc -Isrc/layer -DFF_VERSION="\"$version\"" \
    src/*.cpp src/layer/*.cpp src/platform/web.cpp src/platform/handheld_keys.cpp \
    -sASYNCIFY \
    -lidbfs.js \
    --preload-file data/images@data/images \
    --preload-file data/sounds@data/sounds \
    --use-preload-plugins \
    -sEXIT_RUNTIME=0 \
    -sENVIRONMENT=web \
    -o "$out/fulcrumfrenzy.js"
# The packager names its data with a random UUID (only a preload cache, not used here, reads
# it); one made from the data itself keeps two builds of the same sources byte for byte alike.
uuid=$(sha256sum "$out/fulcrumfrenzy.data" | sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)\(.\{12\}\).*/\1-\2-\3-\4-\5/')
sed -i "s/\"package_uuid\":\"[0-9a-f-]*\"/\"package_uuid\":\"$uuid\"/" "$out/fulcrumfrenzy.js"
grep -q "\"package_uuid\":\"$uuid\"" "$out/fulcrumfrenzy.js" ||
    { echo "web/build.sh: the data's UUID was not found in the script" >&2; exit 1; }
# What the page downloads, with the sizes its progress line counts against.
downloads=""
for f in fulcrumfrenzy.js fulcrumfrenzy.wasm fulcrumfrenzy.data; do
    downloads="$downloads${downloads:+, }['$f', $(wc -c <"$out/$f" | tr -d ' ')]"
done
sed -e "s/@FF_VERSION@/$version/g" -e "s/@FF_DOWNLOADS@/[$downloads]/" web/index.html >"$out/index.html"
cp data/icons/fulcrumfrenzy-48.png "$out/icon.png"
echo "web/build.sh: built $out/index.html"
