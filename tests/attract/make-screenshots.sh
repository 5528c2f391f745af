#!/bin/sh
# Renews the README's screenshots in docs/ from a build folder that has attract_screenshots:
#   tests/attract/make-screenshots.sh BUILD_FOLDER
# Writes docs/NAME.png (the real 320x240 pixels) and docs/NAME-2x.png (each pixel doubled).
set -e
build=${1:?usage: $0 BUILD_FOLDER}
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$(cd "$build" && pwd)/tests/attract_screenshots
tmp=$(mktemp -d /tmp/fulcrum-shots-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
# The pictures are found relative to the working folder. The pages as the desktop launcher
# shows them: its --buttons names the start key on the title page.
(cd "$root" && "$tool" "$tmp" --buttons keyboard >/dev/null)
mkdir -p "$root/docs"
for name in title instructions hall-of-fame playing countdown; do
    convert "$tmp/$name.bmp" -strip "$root/docs/$name.png"
    convert "$tmp/$name.bmp" -scale 200% -strip "$root/docs/$name-2x.png"
    echo "docs/$name.png docs/$name-2x.png"
done
