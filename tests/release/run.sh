#!/bin/sh
# tests/release/run.sh [--jobs N]: tools/release.sh run twice into build-release-check/; the
# two SHA256SUMS must be equal. Then the first folder is checked (check_release.py), the source
# tarball is built with its tests away from any git checkout, a few of its tests run and both
# its programs are started headless, and the unpacked web zip is played in the browser test.
set -eu
cd "$(dirname "$0")/../.."
repo=$(pwd)
jobs=$(nproc)
[ "${1:-}" = --jobs ] && jobs=${2:?}
out=$repo/build-release-check
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

# A change not committed is let through here, not on CI (its checkout is clean), so that a
# trial run works; the release script refuses one otherwise.
dirty=
[ -z "$(git status --porcelain --untracked-files=no)" ] || dirty=--allow-dirty
# The script packs every package anew, so the second run packs them again at another time.
tools/release.sh "$out/first" --jobs "$jobs" $dirty
tools/release.sh "$out/second" --jobs "$jobs" $dirty >/dev/null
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
export GIT_DIR=/nonexistent GIT_CEILING_DIRECTORIES=/
(cmake -S "$tree" -B "$src/build" -DFF_TESTS=ON >"$src/build.log" &&
    cmake --build "$src/build" --target release-check-tests -j"$jobs" >>"$src/build.log") ||
    { cat "$src/build.log"; fail "the source tarball does not build"; }
# A few seconds' worth, across the build (release-check-tests builds their programs): the
# options and --version, the start-up of both programs, a recorded game replayed, whole runs
# headless and in a window, the versions inside, and these release checks.
(cd "$src/build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest -j"$jobs" \
    -R 'Options|Startup|PhoneEntry|Replay|WholeProgram|versions_agree|^release\.' \
    --no-tests=error >"$src/ctest.log") ||
    { cat "$src/ctest.log"; fail "the source tarball's tests"; }
grep 'tests passed' "$src/ctest.log"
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
unset GIT_DIR GIT_CEILING_DIRECTORIES
echo "ok - the source tarball builds and tests without git, and both its programs start and quit"

mkdir "$out/web"
(cd "$out/web" && unzip -q "$out/first/fulcrumfrenzy-$version-web.zip")
tests/web/run.sh "$out/web"
