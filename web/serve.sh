#!/bin/sh
# Builds the browser version and serves it on this machine only: http://127.0.0.1:PORT/
# Usage: web/serve.sh [port, default 8000]. Stop it with Ctrl+C.
set -e
cd "$(dirname "$0")/.."
port="${1:-8000}"
web/build.sh build-web
echo "Fulcrum Frenzy: open http://127.0.0.1:$port/ (Ctrl+C stops the server)"
# The page's own folder and nothing else; python knows the .wasm type.
exec python3 -m http.server --bind 127.0.0.1 --directory build-web "$port"
