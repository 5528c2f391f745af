#!/bin/sh
# Installs the Debian packages that building, playing and testing need; only the missing ones.
set -e
packages="cmake g++ make pkg-config python3 libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
libgtest-dev xvfb xdotool x11-utils imagemagick valgrind clang time"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
