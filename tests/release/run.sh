#!/bin/sh
# tests/release/run.sh [--jobs N]: tools/release.sh run twice into build-release-check/; the
# two SHA256SUMS must be equal. Then the first
# folder is checked (check_release.py), the source tarball is built away from any git checkout
# and both its programs are started headless, and the unpacked web zip is played in the
# browser test.
set -eu
cd "$(dirname "$0")/../.."
repo=$(pwd)
jobs=$(nproc)
[ "${1:-}" = --jobs ] && jobs=${2:?}
out=$repo/build-release-check
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

# The script packs every package anew, so the second run packs them again at another time.
tools/release.sh "$out/first" --jobs "$jobs"
tools/release.sh "$out/second" --jobs "$jobs" >/dev/null
cmp -s "$out/first/SHA256SUMS" "$out/second/SHA256SUMS" ||
    { diff "$out/first/SHA256SUMS" "$out/second/SHA256SUMS"; fail "a second run gave other sums"; }
echo "ok - a second run gave the same SHA256SUMS"

python3 tests/release/check_release.py "$out/first"

# Outside this checkout, and any git call fails: the build must not need one.
version=$(tools/version.sh)
src=$(mktemp -d /tmp/fulcrumfrenzy-source-XXXXXX)
trap 'rm -rf "$src"' EXIT
tar -xzf "$out/first/fulcrumfrenzy-$version.tar.gz" -C "$src"
tree=$src/fulcrumfrenzy-$version
(export GIT_DIR=/nonexistent GIT_CEILING_DIRECTORIES=/ &&
    cmake -S "$tree" -B "$src/build" -DFF_TESTS=OFF >"$src/build.log" &&
    cmake --build "$src/build" -j"$jobs" >>"$src/build.log") ||
    { cat "$src/build.log"; fail "the source tarball does not build"; }
for program in fulcrumfrenzy-handheld fulcrumfrenzy-ezx; do
    mkdir -p "$src/home-$program"
    # Still running after two seconds, then SIGTERM quits it the normal way, saving the table.
    status=0
    (cd "$tree" && HOME=$src/home-$program SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout 2 "$src/build/$program" 2>"$src/$program.err") || status=$?
    [ "$status" = 124 ] || { cat "$src/$program.err"; fail "$program from the tarball: status $status"; }
    [ "$(wc -l <"$src/home-$program/.fulcrumfrenzyrc")" = 10 ] ||
        fail "$program from the tarball wrote no hall of fame"
    [ "$("$src/build/$program" --version)" = "$program $version" ] ||
        fail "$program from the tarball: --version"
done
echo "ok - the source tarball builds without git, and both its programs start and quit"

mkdir "$out/web"
(cd "$out/web" && unzip -q "$out/first/fulcrumfrenzy-$version-web.zip")
tests/web/run.sh "$out/web"
