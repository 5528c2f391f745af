#!/bin/sh
# Builds the Debian package fulcrumfrenzy_VERSION_ARCH.deb: the handheld program with Debian's
# hardening build flags, installed in the games layout under /usr, stripped, its library
# dependencies worked out by dpkg-shlibdeps. Then runs lintian on it, when lintian is there.
#   dist/debian/build-deb.sh [BUILD_FOLDER]     (default build-deb/; the .deb is left in it)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-deb}
jobs=${JOBS:-$(nproc)}

# What debhelper would pass: optimisation, -g, the fortify and stack-protector flags, and the
# read-only relocations with immediate binding.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Dates in the package (gzip's, the archive's) from the changelog, so that rebuilds match.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l dist/debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DFF_INSTALL_GAMES_LAYOUT=ON -DFF_BUILD_EZX=OFF -DFF_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$jobs"
rm -f "$build"/fulcrumfrenzy_*.deb
# Files and folders of the package are root's, whoever builds it; umask 022 keeps their modes
# to those the install gives.
(umask 022 && cd "$build" && cpack -G DEB >cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/fulcrumfrenzy_*.deb)
echo "built $deb"
if command -v lintian >/dev/null 2>&1; then
    # Errors and warnings fail; --fail-on needs lintian 2.99 or newer, as in Debian 12.
    lintian --fail-on error,warning --info "$deb"
fi
