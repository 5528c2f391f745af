#!/bin/sh
# Installs the host-side tools needed to cross-build and emulate the game:
# Debian's cross compilers for the two device processors (which tools/device/
# builds the static device programs with, too) and qemu-user.
# This is the ONLY step that installs anything into the host system; the
# target libraries go into private sysroots (see tools/from-debian/make-sysroot.sh).
#
#   mipsel (handheld): g++-mipsel-linux-gnu   (mips32r2, hard-float, little-endian)
#   armel  (phone):    g++-arm-linux-gnueabi  (armv5te, soft-float, EABI5)
#   both:              qemu-user (qemu-mipsel, qemu-arm)
#
# cmake, pkg-config and file, which the native build needs too, are only
# checked for (tools/install-deps.sh installs the native build's packages).
# Idempotent: packages already present are not touched. With --list, prints the packages
# (tools/install-deps.sh takes them from here) and does nothing else.
set -eu

PKGS="g++-mipsel-linux-gnu g++-arm-linux-gnueabi qemu-user"
if [ "${1:-}" = --list ]; then
    echo "$PKGS"
    exit 0
fi

for tool in cmake pkg-config file apt-get dpkg-deb; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "install-host-tools: '$tool' is missing (tools/install-deps.sh installs cmake and pkg-config)" >&2
        exit 1
    fi
done

missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-host-tools: all present ($PKGS)"
    exit 0
fi

if [ "$(id -u)" != 0 ]; then
    SUDO=sudo
else
    SUDO=
fi

echo "install-host-tools: installing:$missing"
export DEBIAN_FRONTEND=noninteractive
# Refresh the host package lists only if an install attempt fails on stale lists.
if ! $SUDO apt-get install -y --no-install-recommends $missing; then
    echo "install-host-tools: retrying after apt-get update"
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends $missing
fi
echo "install-host-tools: done"
