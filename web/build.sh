#!/bin/sh
# Builds the browser version into build-web/: the page, the game's script, its WebAssembly and
# its pictures, and the icon; its CMake build folder is build-web/cmake/ (web/web.cmake says
# what goes in). Needs Debian's emscripten. Usage: web/build.sh [output folder]
set -e
cd "$(dirname "$0")/.."
out="${1:-build-web}"
mkdir -p "$out"
out=$(cd "$out" && pwd)

if ! command -v emcmake >/dev/null 2>&1; then
    echo "web/build.sh: emcmake not found; install Debian's emscripten package" >&2
    exit 1
fi
# Debian's emscripten runs its optimiser's JavaScript tools with the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B "$out/cmake" -DFF_WEB_DIR="$out" >/dev/null
cmake --build "$out/cmake" --parallel "${JOBS:-6}" >/dev/null
echo "web/build.sh: built $out/index.html"
