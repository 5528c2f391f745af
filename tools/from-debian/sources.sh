# shellcheck shell=bash
# sources.sh: sourced by the scripts that build from Debian's source packages (musl.sh,
# tools/device/build.sh). Nothing is installed; the apt state is a private one.
#
# debian_sources DIR SPEC...
#   unpacks each source package SPEC (NAME=VERSION, or NAME for the newest) into DIR, a folder
#   of their own, with their Debian patches applied, once: a second call with the same SPECs
#   does nothing, one with others empties DIR first.
# debian_orig DIR NAME VERSION
#   the upstream tarball alone (NAME_VERSION.orig.tar.*) unpacked into DIR/NAME-VERSION, for a
#   source package whose Debian part is missing from the mirror.

. "$(dirname "${BASH_SOURCE[0]}")/private-apt.sh"

_debian_src_apt() {  # DIR: a deb-src state of the host's mirrors with the host's pinning
    private_apt "$1/.apt" "" deb-src 'Dir::Etc::Preferences "/etc/apt/preferences";' \
        'Dir::Etc::PreferencesParts "/etc/apt/preferences.d";'
    private_apt_update
}

_debian_src_done() {  # DIR: the apt state and the archives go, the unpacked trees stay
    unset APT_CONFIG
    rm -rf "$1/.apt" "$1"/*.orig.tar.* "$1"/*.debian.tar.* "$1"/*.diff.gz "$1"/*.dsc "$1"/*.asc
}

debian_sources() {
    local dir=$1 stamp
    shift
    stamp="sources $*"
    mkdir -p "$dir"
    [ "$(cat "$dir/.fetched" 2>/dev/null)" != "$stamp" ] || return 0
    find "$dir" -mindepth 1 -delete
    _debian_src_apt "$dir"
    (cd "$dir" && apt-get -q source "$@") > "$dir/source.log" 2>&1 ||
        { tail -n 30 "$dir/source.log" >&2; exit 1; }
    _debian_src_done "$dir"
    echo "$stamp" > "$dir/.fetched"
}

debian_orig() {
    local dir=$1 name=$2 version=$3 uri file hash tree
    tree="$dir/$name-$version"
    mkdir -p "$dir"
    [ ! -f "$tree/.fetched" ] || return 0
    _debian_src_apt "$dir"
    # 'URI' FILE SIZE SHA256:... for each file of the source package.
    read -r uri file _ hash < <(cd "$dir" && apt-get -q source --print-uris "$name" |
        grep "^'.*/${name}_${version}\.orig\.tar\.")
    [ -n "${uri:-}" ] || { echo "no ${name}_$version.orig tarball on the mirror" >&2; exit 1; }
    uri=${uri//\'/}
    /usr/lib/apt/apt-helper -q download-file "$uri" "$dir/$file" "$hash" > "$dir/source.log" 2>&1 ||
        { cat "$dir/source.log" >&2; exit 1; }
    rm -rf "$tree"
    mkdir -p "$tree"
    tar -xf "$dir/$file" -C "$tree" --strip-components=1
    _debian_src_done "$dir"
    touch "$tree/.fetched"
}
