#!/bin/sh
# plain_configure_test.sh SOURCE: a newcomer's `cmake -S . -B build` on a machine without
# GoogleTest configures the programs with the tests off and says so in one line; with GoogleTest
# the tests are on.
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$src" -B "$work/without" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/without.log" 2>&1 ||
    { cat "$work/without.log"; echo "FAIL: the plain configure failed without GoogleTest"; exit 1; }
grep -qx 'FF_TESTS:BOOL=OFF' "$work/without/CMakeCache.txt" ||
    { echo "FAIL: the tests are not off without GoogleTest"; exit 1; }
lines=$(grep -c 'GoogleTest not found' "$work/without.log" || true)
[ "$lines" = 1 ] || { cat "$work/without.log"; echo "FAIL: $lines lines name the missing GoogleTest"; exit 1; }
cmake -S "$src" -B "$work/with" >"$work/with.log" 2>&1 ||
    { cat "$work/with.log"; echo "FAIL: the plain configure failed with GoogleTest"; exit 1; }
grep -qx 'FF_TESTS:BOOL=ON' "$work/with/CMakeCache.txt" ||
    { echo "FAIL: the tests are not on where GoogleTest is installed"; exit 1; }
echo "plain configure: tests off with one line without GoogleTest, on with it"
