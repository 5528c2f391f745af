#!/bin/bash
# fetch.sh DIR
#
# Puts Debian's mipsel Malta kernel, the modules the emulated handheld loads, a static mipsel
# busybox and alsa-lib's configuration into DIR:
#   DIR/vmlinux    the kernel (an ELF file QEMU loads with -kernel)
#   DIR/modules/   lib/modules/VERSION/ with the modules of MODULES below and what they need
#                  (resolved from the modules.dep that depmod makes of the package's modules),
#                  and a modules.dep of those alone, for busybox's modprobe
#   DIR/busybox    the static busybox for the initramfs
#   DIR/alsa/      Debian's alsa-lib configuration (libasound2-data's /usr/share/alsa)
# They come from bookworm's mipsel packages, fetched with `apt-get download` under a private apt
# state in DIR/apt (the host's sources, nothing installed), unpacked with dpkg-deb. Once these
# files are there nothing is fetched again, until the list of modules changes.
set -euo pipefail

# Modules by name, as modprobe takes them. loop and squashfs mount the OPK itself, as a handheld
# does; snd-ens1370 drives QEMU's ES1370 card through ALSA, snd-pcm-oss adds the OSS emulation.
MODULES="loop squashfs snd-ens1370 snd-pcm-oss"

[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
DIR=$(cd "$1" && pwd)
log() { echo "boot-fetch: $*"; }
stamp="modules $MODULES, alsa configuration"

if [ -f "$DIR/vmlinux" ] && [ -x "$DIR/busybox" ] && [ -f "$DIR/alsa/alsa.conf" ] &&
    [ "$(cat "$DIR/.fetched" 2>/dev/null)" = "$stamp" ]; then
    log "kernel, modules, busybox and alsa configuration already in $DIR"
    exit 0
fi

. "$(dirname "$0")/../../../tools/from-debian/private-apt.sh"
APTDIR="$DIR/apt"
private_apt "$APTDIR" mipsel deb

log "apt-get update (private state in $APTDIR)"
private_apt_update

# The metapackage names the current kernel package (linux-image-6.1.0-N-4kc-malta).
kernel=$(apt-cache depends linux-image-4kc-malta 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9].*-4kc-malta$/ {print $2; exit}')
[ -n "$kernel" ] || { log "no linux-image-*-4kc-malta package found"; exit 1; }
log "apt-get download $kernel busybox-static libasound2-data"
(cd "$APTDIR/debs" && rm -f ./*.deb &&
    apt-get -q download "$kernel:mipsel" busybox-static:mipsel libasound2-data) \
    > "$APTDIR/download.log" 2>&1 || { cat "$APTDIR/download.log" >&2; exit 1; }

rm -rf "$DIR/unpack"
mkdir -p "$DIR/unpack"
for deb in "$APTDIR"/debs/*.deb; do
    dpkg-deb -x "$deb" "$DIR/unpack"
done
set -- "$DIR"/unpack/boot/vmlinuz-*
vmlinux=$1
[ -f "$vmlinux" ] || { log "no /boot/vmlinuz-* in $kernel"; exit 1; }
set -- "$DIR"/unpack/lib/modules/*/kernel
tree=$(dirname "$1")
version=$(basename "$tree")
[ -d "$tree/kernel" ] || { log "no modules in $kernel"; exit 1; }
# The package leaves modules.dep to the depmod of the machine it is installed on.
depmod -b "$DIR/unpack" "$version" || { log "depmod failed on $kernel's modules"; exit 1; }

# Each module's line of modules.dep already lists everything it needs, transitively.
rm -rf "$DIR/modules"
out="$DIR/modules/lib/modules/$version"
mkdir -p "$out"
for name in $MODULES; do
    file=$(echo "$name" | tr _ -)
    line=$(awk -v want="$file" '{ m = $1; sub(/:$/, "", m); n = m; sub(/.*\//, "", n);
        sub(/\.ko(\.[a-z]+)?$/, "", n); gsub(/_/, "-", n); if (n == want) { print; exit } }' \
        "$tree/modules.dep")
    [ -n "$line" ] || { log "no module $name in $kernel"; exit 1; }
    for m in $line; do
        m=${m%:}
        mkdir -p "$out/$(dirname "$m")"
        cp "$tree/$m" "$out/$m"
    done
done
# The kept modules' own lines, so that modprobe finds what each needs.
(cd "$out" && find kernel -name '*.ko*' | LC_ALL=C sort) > "$DIR/unpack/kept"
awk 'NR == FNR { kept[$1 ":"] = 1; next } $1 in kept' "$DIR/unpack/kept" "$tree/modules.dep" \
    > "$out/modules.dep"
rm -rf "$DIR/alsa"
cp -r "$DIR/unpack/usr/share/alsa" "$DIR/alsa"
cp "$vmlinux" "$DIR/vmlinux"
cp "$DIR/unpack/bin/busybox" "$DIR/busybox"
rm -rf "$DIR/unpack" "$APTDIR/state/lists" "$APTDIR/cache" "$APTDIR"/debs/*.deb
echo "$stamp" > "$DIR/.fetched"
log "kernel $(basename "$vmlinux"), $(wc -l < "$out/modules.dep") modules," \
    "busybox $(file -b "$DIR/busybox" | cut -d, -f1-2)"
