#!/bin/bash
# fetch.sh DIR
#
# Puts Debian's mipsel Malta kernel and a static mipsel busybox into DIR:
#   DIR/vmlinux    the kernel (an ELF file QEMU loads with -kernel)
#   DIR/modules/   its loop.ko and squashfs.ko, so that the machine mounts the OPK itself, as a
#                  handheld does
#   DIR/busybox    the static busybox for the initramfs
# They come from bookworm's mipsel packages, fetched with `apt-get download` under a private apt
# state in DIR/apt (the host's sources, nothing installed), unpacked with dpkg-deb. Once these
# files are there nothing is fetched again.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
DIR=$(cd "$1" && pwd)
log() { echo "boot-fetch: $*"; }

if [ -f "$DIR/vmlinux" ] && [ -x "$DIR/busybox" ] && [ -f "$DIR/modules/squashfs.ko" ] &&
    [ -f "$DIR/modules/loop.ko" ]; then
    log "kernel and busybox already in $DIR"
    exit 0
fi

APTDIR="$DIR/apt"
mkdir -p "$APTDIR"/{etc/sources.list.d,etc/preferences.d,etc/apt.conf.d} \
    "$APTDIR"/{state/lists/partial,cache/archives/partial,debs}
: > "$APTDIR/state/status"
rm -f "$APTDIR"/etc/sources.list.d/*
: > "$APTDIR/etc/sources.list"
[ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$APTDIR/etc/sources.list"
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && cp "$f" "$APTDIR/etc/sources.list.d/"
done

SANDBOX=""
# The private folders are root's when run as root: let apt fetch as root, not as _apt.
[ "$(id -u)" = 0 ] && SANDBOX='APT::Sandbox::User "root";'
cat > "$APTDIR/apt.conf" <<EOF
APT::Architecture "mipsel";
#clear APT::Architectures;
APT::Architectures:: "mipsel";
$SANDBOX
Dir::State "$APTDIR/state";
Dir::State::Lists "$APTDIR/state/lists";
Dir::State::status "$APTDIR/state/status";
Dir::Cache "$APTDIR/cache";
Dir::Cache::Archives "$APTDIR/cache/archives";
Dir::Etc::SourceList "$APTDIR/etc/sources.list";
Dir::Etc::SourceParts "$APTDIR/etc/sources.list.d";
Dir::Etc::Preferences "$APTDIR/etc/preferences";
Dir::Etc::PreferencesParts "$APTDIR/etc/preferences.d";
Dir::Etc::Parts "$APTDIR/etc/apt.conf.d";
Dir::Etc::Trusted "/etc/apt/trusted.gpg";
Dir::Etc::TrustedParts "/etc/apt/trusted.gpg.d";
Acquire::Languages "none";
EOF
# The host's proxy settings, if any, and nothing else of its configuration.
apt-config dump 2>/dev/null | grep -Ei '^Acquire::[a-z]+::Proxy' \
    > "$APTDIR/etc/apt.conf.d/10proxy" || true
export APT_CONFIG="$APTDIR/apt.conf"

log "apt-get update (private state in $APTDIR)"
apt-get -q update > "$APTDIR/update.log" 2>&1 || { cat "$APTDIR/update.log" >&2; exit 1; }

# The metapackage names the current kernel package (linux-image-6.1.0-N-4kc-malta).
kernel=$(apt-cache depends linux-image-4kc-malta 2>/dev/null |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9].*-4kc-malta$/ {print $2; exit}')
[ -n "$kernel" ] || { log "no linux-image-*-4kc-malta package found"; exit 1; }
log "apt-get download $kernel busybox-static"
(cd "$APTDIR/debs" && rm -f ./*.deb && apt-get -q download "$kernel:mipsel" busybox-static:mipsel) \
    > "$APTDIR/download.log" 2>&1 || { cat "$APTDIR/download.log" >&2; exit 1; }

rm -rf "$DIR/unpack"
mkdir -p "$DIR/unpack"
for deb in "$APTDIR"/debs/*.deb; do
    dpkg-deb -x "$deb" "$DIR/unpack"
done
set -- "$DIR"/unpack/boot/vmlinuz-*
vmlinux=$1
[ -f "$vmlinux" ] || { log "no /boot/vmlinuz-* in $kernel"; exit 1; }
mkdir -p "$DIR/modules"
for m in drivers/block/loop.ko fs/squashfs/squashfs.ko; do
    cp "$DIR"/unpack/lib/modules/*/kernel/$m "$DIR/modules/"
done
cp "$vmlinux" "$DIR/vmlinux"
cp "$DIR/unpack/bin/busybox" "$DIR/busybox"
rm -rf "$DIR/unpack" "$APTDIR/state/lists" "$APTDIR/cache" "$APTDIR"/debs/*.deb
log "kernel $(basename "$vmlinux"), busybox $(file -b "$DIR/busybox" | cut -d, -f1-2)"
