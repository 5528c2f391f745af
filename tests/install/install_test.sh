#!/bin/sh
# Installs a build into a temporary DESTDIR and checks the installed tree (check_install.sh).
#   install_test.sh BUILD_FOLDER
set -u
build=$1
tmp=$(mktemp -d /tmp/fulcrum-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
layout=bin
grep -q '^FF_INSTALL_GAMES_LAYOUT:BOOL=ON' "$build/CMakeCache.txt" && layout=games
if ! DESTDIR="$tmp/root" cmake --install "$build" --prefix /opt/fulcrum >"$tmp/log" 2>&1; then
    echo "FAIL: cmake --install"
    cat "$tmp/log"
    exit 1
fi
sh "$(dirname "$0")/check_install.sh" "$tmp/root/opt/fulcrum" "$layout"
