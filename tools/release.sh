#!/bin/sh
# tools/release.sh FOLDER [--jobs N] [--allow-dirty]: every download of this version, and
# SHA256SUMS over them, copied into FOLDER. Builds what it needs, reusing (and rebuilding) the
# build folders that are there (build-device-mipsel/, build-device-armel/, build-deb/,
# build-web/); the web zip and the source tarball are packed in build-release/. Refuses a version
# that CHANGELOG.md has no entry for, and a working tree with changes not committed: the programs
# are built from the tree but the tarball and the time stamps come from the commit.
# Two runs on one commit give the same bytes: every time stamp is the commit's.
set -eu
caller=$(pwd)
cd "$(dirname "$0")/.."
repo=$(pwd)
usage() { echo "usage: tools/release.sh FOLDER [--jobs N] [--allow-dirty]" >&2; exit 2; }
[ $# -ge 1 ] || usage
case $1 in -*) usage ;; /*) out=$1 ;; *) out=$caller/$1 ;; esac
shift
jobs=$(nproc)
allow_dirty=no
while [ $# -gt 0 ]; do
    case $1 in
        --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift ;;
        --allow-dirty) allow_dirty=yes ;;
        *) usage ;;
    esac
    shift
done
say() { echo "release.sh: $*"; }
die() { echo "release.sh: $*" >&2; exit 1; }

version=$(tools/version.sh)
grep -Eq "^## $(echo "$version" | sed 's/\./\\./g')( |$)" CHANGELOG.md ||
    die "CHANGELOG.md has no entry '## $version' for the version in CMakeLists.txt"
git rev-parse --verify -q HEAD >/dev/null || die "not a git checkout: the source tarball is made by git archive"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    [ $allow_dirty = yes ] ||
        die "changes not committed: the programs would not match the source tarball" \
            "(--allow-dirty for a trial)"
    say "warning: changes not committed; the source tarball holds the commit without them"
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
arch=$(dpkg --print-architecture)

# What goes out: the name in FOLDER, and the file it is a copy of.
files() {
    cat <<EOF
fulcrumfrenzy-$version-opendingux.opk  build-device-mipsel/fulcrumfrenzy.opk
fulcrumfrenzy-$version-retrofw.ipk     build-device-mipsel/fulcrumfrenzy.ipk
fulcrumfrenzy-$version-retrofw.zip     build-device-mipsel/fulcrumfrenzy-retrofw.zip
fulcrumfrenzy-$version-ezx.mpkg        build-device-armel/fulcrumfrenzy.mpkg
fulcrumfrenzy-$version-miyoo.ipk       build-device-armel/fulcrumfrenzy-miyoo.ipk
fulcrumfrenzy-$version-miyoo.zip       build-device-armel/fulcrumfrenzy-miyoo.zip
fulcrumfrenzy_${version}_$arch.deb     build-deb/fulcrumfrenzy_${version}_$arch.deb
fulcrumfrenzy-$version-web.zip         build-release/fulcrumfrenzy-$version-web.zip
fulcrumfrenzy-$version.tar.gz          build-release/fulcrumfrenzy-$version.tar.gz
EOF
}

# FOLDER holds this release only: an earlier run's files go, anything else stops the script.
mkdir -p "$out"
for f in "$out"/* "$out"/.[!.]*; do
    [ -e "$f" ] || continue
    case ${f##*/} in
        SHA256SUMS | fulcrumfrenzy[-_]*) rm -f "$f" ;;
        *) die "$out holds ${f##*/}, which is not a release file; give an empty folder" ;;
    esac
done

say "the device programs and their packages"
# Packed anew each time: a package left from an earlier commit carries that commit's times.
files | while read -r name from; do
    case $from in build-device-*) rm -f "$from" ;; esac
done
for device_arch in mipsel armel; do
    tools/device/build.sh "$device_arch" --jobs "$jobs" >/dev/null
    cmake --build "build-device-$device_arch" --target device-packages -j"$jobs" >/dev/null
done

say "the Debian package"
JOBS=$jobs dist/debian/build-deb.sh build-deb >/dev/null

say "the browser build"
web/build.sh build-web >/dev/null
rm -rf build-release
mkdir -p build-release/web
for f in index.html fulcrumfrenzy.js fulcrumfrenzy.wasm fulcrumfrenzy.data icon.png; do
    cp "build-web/$f" build-release/web/
done
# Fixed names, order, modes and times; TZ because zip keeps local time.
chmod 644 build-release/web/*
touch -d "@$SOURCE_DATE_EPOCH" build-release/web/*
(cd build-release/web && TZ=UTC zip -q -X -D "../fulcrumfrenzy-$version-web.zip" $(ls | LC_ALL=C sort))

say "the source tarball"
git -c tar.umask=0022 archive --format=tar --prefix="fulcrumfrenzy-$version/" HEAD |
    gzip -9 -n >"build-release/fulcrumfrenzy-$version.tar.gz"

files | while read -r name from; do
    [ -f "$from" ] || die "$from was not made"
    cp "$from" "$out/$name"
    touch -d "@$SOURCE_DATE_EPOCH" "$out/$name"
done
(cd "$out" && files | while read -r name from; do sha256sum "$name"; done >SHA256SUMS)
say "wrote $out:"
ls -l "$out"
