#!/bin/sh
# Installs what is missing, builds both programs and starts the handheld one in a window that
# fits the desktop, as the installed launcher does; options given here come after and win
# (./play.sh --scale 1 --no-gamepad --no-record-scores --no-sound --no-pause --no-click-fires
# plays exactly as on the handheld).
set -e
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DFF_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
# The program loads data/images/ and data/sounds/ from its working directory.
exec build/fulcrumfrenzy-handheld --scale auto --gamepad --record-scores --sound --pause --click-fires --buttons keyboard "$@"
