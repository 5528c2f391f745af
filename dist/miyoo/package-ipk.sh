#!/bin/sh
# package-ipk.sh OUT.ipk PROGRAM VERSION: the package MiyooCFW's menu installs with opkg, an ar
# archive of debian-binary, control.tar.gz and data.tar.gz (card.sh's tree from the root, so
# under ./mnt/). The link is a conffile: a player's edits of it survive an upgrade.
usage="package-ipk.sh OUT PROGRAM VERSION"
. "$(dirname "$0")/../device-package.sh"
[ $# -eq 3 ] || { echo "usage: $usage" >&2; exit 2; }
. "$here/card.sh"
mkdir -p "$stage/control"
sed "s/^Version:.*/Version: $3/" "$here/control" > "$stage/control/control"
echo "/mnt/$link" > "$stage/control/conffiles"
echo 2.0 > "$stage/debian-binary"
pack_tar "$stage/control.tar.gz" "$stage/control" ./control ./conffiles
pack_tar "$stage/data.tar.gz" "$stage" ./mnt
settle "$stage"
(cd "$stage" && ar rcD "$out" debian-binary control.tar.gz data.tar.gz)
