#!/bin/sh
# package-mpkg.sh OUT.mpkg PROGRAM: the phone's package, a tar.gz of one folder, owned by the
# phone's user, that the phone's file manager installs. PROGRAM is our static armel build by
# default; the phones' own kernels are older than musl supports, so for a real phone pass the
# fulcrumfrenzy-ezx that the phone's SDK builds from these sources.
usage="package-mpkg.sh OUT PROGRAM"
. "$(dirname "$0")/../device-package.sh"
game="$stage/fulcrumfrenzy"
put_game "$game" fulcrumfrenzy-ezx
put_icons "$game" 71x32:fulcrumfrenzy-71x32.png 32x15:fulcrumfrenzy-32x15.png
# README.txt says what the program needs, which a stock phone does not have.
cp "$here/fulcrumfrenzy.desktop" "$here/run.sh" "$here/README.txt" "$game/"
chmod 755 "$game/run.sh"
pack_tar "$out" "$stage" --owner=2000 --group=233 fulcrumfrenzy
