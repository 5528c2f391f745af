#!/bin/sh
# Installs what is missing, builds both programs and starts the handheld one.
set -e
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DFF_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
# The program loads data/images/ from its working directory.
exec build/fulcrumfrenzy-handheld
