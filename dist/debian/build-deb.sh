#!/bin/sh
# Builds the Debian package fulcrumfrenzy_VERSION_ARCH.deb: the handheld program with Debian's
# hardening build flags, installed in the games layout under /usr, stripped, its library
# dependencies worked out by dpkg-shlibdeps. Then runs lintian on it.
#   dist/debian/build-deb.sh [BUILD_FOLDER]     (default build-deb/; the .deb is left in it)
set -eu
caller=$(pwd)
cd "$(dirname "$0")/../.."
for tool in dpkg-buildflags dpkg-shlibdeps lintian; do
    command -v $tool >/dev/null 2>&1 ||
        { echo "build-deb.sh: $tool is missing (tools/install-deps.sh test)" >&2; exit 1; }
done
build=${1:-build-deb}
# A folder named on the command line is taken from where the caller stands.
[ -z "${1:-}" ] || case $build in /*) ;; *) build=$caller/$build ;; esac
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
# Errors and warnings fail, the rest is shown; --fail-on needs lintian 2.99 or newer.
lintian --fail-on error,warning --display-info --pedantic "$deb"
