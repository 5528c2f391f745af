#!/bin/sh
# package-zip.sh OUT.zip PROGRAM: for menu-driven firmwares that run .dge programs. The zip holds
# a local/ tree to unpack onto the card (mounted as /usr/local): the game's folder and its link
# in the menu's games section. The menu starts the program in its own folder. The buttons are
# those of the OpenDingux handhelds, so the controls text is theirs.
# STRIP, when set, names the strip tool for the program's processor.
set -eu
[ $# -eq 2 ] || { echo "usage: package-zip.sh OUT PROGRAM" >&2; exit 2; }
out=$1 program=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
stage="$out.d"
# The stage goes in any case and a half-written package on failure, so that make does not
# take it for a finished one.
trap 'status=$?; rm -rf "$stage"; [ "$status" -eq 0 ] || rm -f "$out"' EXIT
game="$stage/local/games/fulcrumfrenzy"
rm -rf "$stage" "$out"
mkdir -p "$game/data/images" "$stage/local/gmenu2x/sections/games"
cp "$program" "$game/fulcrumfrenzy.dge"
[ -z "${STRIP:-}" ] || "$STRIP" "$game/fulcrumfrenzy.dge"
chmod 755 "$game/fulcrumfrenzy.dge"
cp "$repo"/data/images/*.png "$game/data/images/"
python3 "$repo/tools/device/make_device_icons.py" "$stage/icons"
mv "$stage/icons/icon-32x32.png" "$game/fulcrumfrenzy.png"
rm -rf "$stage/icons"
cp "$here/../opendingux/controls.txt" "$game/"
cp "$here/fulcrumfrenzy.lnk" "$stage/local/gmenu2x/sections/games/fulcrumfrenzy"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
(cd "$stage" && zip -qrX "$out" local)
