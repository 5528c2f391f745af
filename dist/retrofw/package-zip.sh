#!/bin/sh
# package-zip.sh OUT.zip PROGRAM: RetroFW's tree (home.sh) for those who copy it by hand, to
# unpack at the root of the card, which RetroFW mounts at /home/retrofw.
usage="package-zip.sh OUT PROGRAM"
. "$(dirname "$0")/../device-package.sh"
. "$here/home.sh"
settle "$home"
(cd "$home" && find apps games | LC_ALL=C sort | zip -qX -@ "$out")
