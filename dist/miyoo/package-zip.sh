#!/bin/sh
# package-zip.sh OUT.zip PROGRAM: MiyooCFW's tree (card.sh) for those who copy it by hand, to
# unpack at the root of the card's main partition, which MiyooCFW mounts at /mnt.
usage="package-zip.sh OUT PROGRAM"
. "$(dirname "$0")/../device-package.sh"
. "$here/card.sh"
settle "$card"
(cd "$card" && find games gmenu2x | LC_ALL=C sort | zip -qX -@ "$out")
