#!/bin/sh
# package-zip.sh OUT.zip PROGRAM: RetroFW's tree (home.sh) for those who copy it by hand, to
# unpack at the root of the card, which RetroFW mounts at /home/retrofw. RetroFW 2.3's menu
# reads links only from $HOME/.gmenunx/sections/ (it copies apps/gmenu2x/sections/ there only
# when it installs an IPK itself), so the link goes there too.
usage="package-zip.sh OUT PROGRAM"
. "$(dirname "$0")/../device-package.sh"
. "$here/home.sh"
mkdir -p "$home/.gmenunx/sections/games"
cp "$here/fulcrumfrenzy.lnk" "$home/.gmenunx/sections/games/"
settle "$home"
(cd "$home" && find .gmenunx apps games | LC_ALL=C sort | zip -qX -@ "$out")
