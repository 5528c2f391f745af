#!/bin/bash
# build.sh OUT_DIR: the instruction-counting TCG plugin for qemu-user (count.c), built against
# qemu-plugin.h from Debian's qemu source package of the host's qemu-user (its upstream tarball
# only; nothing else of it is kept). Makes OUT_DIR/libcount.so; a second run with the same
# version rebuilds only the plugin.
#
#   qemu-mipsel -plugin OUT_DIR/libcount.so,out=FILE[,on=ADDR,off=ADDR,frame=ADDR...] PROGRAM
#   (the arguments are described in count.c)
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:?usage: $0 OUT_DIR}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
# The source version of the qemu-user on this machine (1:7.2+dfsg-7+deb12u18), its upstream part.
full=$(dpkg-query -W -f '${source:Version}' qemu-user 2>/dev/null) ||
    { echo "qemu-user is not installed (tools/install-deps.sh)" >&2; exit 1; }
upstream=${full#*:}
upstream=${upstream%-*}
header="$OUT/include/qemu-plugin.h"
if [ "$(cat "$OUT/include/.version" 2>/dev/null)" != "$upstream" ]; then
    . "$REPO/tools/from-debian/private-apt.sh"
    work="$OUT/fetch"
    rm -rf "$work" "$OUT/include"
    mkdir -p "$work" "$OUT/include"
    private_apt "$work/.apt" "" deb-src 'Dir::Etc::Preferences "/etc/apt/preferences";' \
        'Dir::Etc::PreferencesParts "/etc/apt/preferences.d";'
    private_apt_update
    read -r uri file _ hash < <(cd "$work" && apt-get -q source --print-uris "qemu=$full" |
        awk -v f="qemu_$upstream.orig.tar." 'index($2, f) == 1')
    [ -n "${uri:-}" ] || { echo "no qemu_$upstream.orig tarball on the mirror" >&2; exit 1; }
    uri=${uri//\'/}
    /usr/lib/apt/apt-helper -q download-file "$uri" "$work/$file" "$hash" > "$work/fetch.log" 2>&1 ||
        { cat "$work/fetch.log" >&2; exit 1; }
    tar -xf "$work/$file" -C "$OUT/include" --strip-components=3 --wildcards \
        '*/include/qemu/qemu-plugin.h'
    unset APT_CONFIG
    rm -rf "$work"
    echo "$upstream" > "$OUT/include/.version"
fi
gcc -O2 -Wall -Wextra -shared -fPIC -pthread -I"$OUT/include" -o "$OUT/libcount.so" \
    "$REPO/tools/qemu-count/count.c"
echo "$OUT/libcount.so (qemu-plugin.h of qemu $upstream)"
