#!/bin/sh
# package-mpkg.sh OUT.mpkg PROGRAM: the phone's package, a tar.gz of one folder that the phone's
# file manager installs. PROGRAM is our static armel build by default; the phones' own kernels
# are older than a static glibc program needs, so for a real phone pass the fulcrumfrenzy-ezx
# that the phone's SDK builds from these sources.
# STRIP, when set, names the strip tool for the program's processor.
set -eu
[ $# -eq 2 ] || { echo "usage: package-mpkg.sh OUT PROGRAM" >&2; exit 2; }
out=$1 program=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
stage="$out.d"
# The stage goes in any case and a half-written package on failure, so that make does not
# take it for a finished one.
trap 'status=$?; rm -rf "$stage"; [ "$status" -eq 0 ] || rm -f "$out"' EXIT
game="$stage/fulcrumfrenzy"
rm -rf "$stage" "$out"
mkdir -p "$game/data/images"
cp "$program" "$game/fulcrumfrenzy-ezx"
[ -z "${STRIP:-}" ] || "$STRIP" "$game/fulcrumfrenzy-ezx"
chmod 755 "$game/fulcrumfrenzy-ezx"
cp "$repo"/data/images/*.png "$game/data/images/"
python3 "$repo/tools/device/make_device_icons.py" "$stage/icons"
mv "$stage/icons/icon-71x32.png" "$game/fulcrumfrenzy-71x32.png"
mv "$stage/icons/icon-32x15.png" "$game/fulcrumfrenzy-32x15.png"
rm -rf "$stage/icons"
cp "$here/fulcrumfrenzy.desktop" "$game/"
cp "$here/run.sh" "$game/run.sh"
chmod 755 "$game/run.sh"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
(cd "$stage" && tar --numeric-owner --owner=2000 --group=233 -czf "$out" fulcrumfrenzy)
