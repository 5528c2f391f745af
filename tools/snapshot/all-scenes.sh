#!/bin/sh
# Renders every scene, and the playfield on each of the ten background colours, into a folder:
# NAME.png at the screen's size and NAME-3x.png enlarged for looking at.
#   tools/snapshot/all-scenes.sh BUILD_DIR OUT_DIR
# BUILD_DIR is a configured build with the tests on (the tool is tests/snapshot in it).
set -e
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
build=$1
out=$2
cmake --build "$build" --target snapshot >/dev/null
tool=$build/tests/snapshot
mkdir -p "$out"
for scene in playfield wreck newgame title instructions halloffame initials; do
    "$tool" "$scene" "$out/$scene.png"
    "$tool" --scale 3 "$scene" "$out/$scene-3x.png"
done
for level in 1 3 5 7 9 11 13 15 17 19; do
    "$tool" --level "$level" playfield "$out/playfield-level$level.png"
done
echo "$out: $(ls "$out" | wc -l) pictures"
