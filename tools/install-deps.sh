#!/bin/sh
# Installs the Debian packages that are missing: `install-deps.sh` what building and playing
# need, `install-deps.sh test` what every test needs as well.
set -e
packages="cmake g++ make pkg-config python3 libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev"
if [ "${1:-}" = test ]; then
    packages="$packages libgtest-dev xvfb xdotool x11-utils imagemagick valgrind clang libclang-rt-14-dev time
emscripten chromium file $("$(dirname "$0")/cross/install-host-tools.sh" --list)"
    # The Debian package: its build tools and the validators of the package, the desktop
    # entry, the metadata and the manual page.
    packages="$packages dpkg-dev lintian desktop-file-utils appstream man-db groff-base"
    # The test of the code host's workflows reads their YAML.
    packages="$packages python3-yaml"
    # The static device build fetches Debian's sources of musl and the libraries
    # (dpkg-source unpacks them); the device packages are a squashfs image, a zip, an ar
    # archive (binutils) and a tar.gz; alsa-lib's tree takes a patch of ours.
    packages="$packages squashfs-tools zip unzip binutils patch"
    # The browser test drives Chromium from Node; most machines here have Node and npm already.
    command -v npm >/dev/null 2>&1 || packages="$packages nodejs npm"
    # The boot test: a whole emulated MIPS machine (its firmware files come in seabios and
    # ipxe-qemu), the initramfs packer, and depmod for the kernel's module dependencies.
    packages="$packages qemu-system-mips seabios ipxe-qemu cpio kmod"
    # The ARM926 boot test: the emulated board, and what building its kernel needs.
    packages="$packages qemu-system-arm flex bison bc xz-utils"
fi
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
