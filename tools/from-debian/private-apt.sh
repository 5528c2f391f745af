# shellcheck shell=bash
# private-apt.sh: sourced by the scripts that take Debian packages from the host's mirrors
# without installing anything (make-sysroot.sh, sources.sh, tests/device/boot/fetch.sh).
#
# private_apt DIR ARCH TYPE [LINE...]
#   makes an apt state of its own in DIR and exports APT_CONFIG=DIR/apt.conf:
#     DIR/etc/       the host's sources (nothing else of its configuration but the proxy)
#     DIR/state/     package lists and an empty dpkg status (nothing counts as installed)
#     DIR/cache/     apt's caches and archives
#     DIR/debs/      for `apt-get download`
#   ARCH  the packages' architecture; empty: the host's
#   TYPE  deb, or deb-src for the same mirrors as source lists
#   LINE  further apt.conf lines; a later setting of a name wins over the one here
# private_apt_update
#   apt-get update against it, the log in DIR/update.log, shown when it fails.

private_apt() {
    local dir=$1 arch=$2 type=$3 f
    shift 3
    mkdir -p "$dir"/{etc/sources.list.d,etc/preferences.d,etc/apt.conf.d} \
        "$dir"/{state/lists/partial,cache/archives/partial,debs}
    : > "$dir/state/status"
    rm -f "$dir"/etc/sources.list.d/*
    : > "$dir/etc/sources.list"
    if [ "$type" = deb-src ]; then
        # Only the binary lines: a host that lists its sources already would have them twice.
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$dir/etc/sources.list"
        fi
        for f in /etc/apt/sources.list.d/*.list; do
            if [ -f "$f" ]; then
                sed -n 's/^deb /deb-src /p' "$f" > "$dir/etc/sources.list.d/$(basename "$f")"
            fi
        done
        for f in /etc/apt/sources.list.d/*.sources; do
            if [ -f "$f" ]; then
                sed 's/^Types:.*/Types: deb-src/' "$f" > "$dir/etc/sources.list.d/$(basename "$f")"
            fi
        done
    else
        if [ -f /etc/apt/sources.list ]; then
            cp /etc/apt/sources.list "$dir/etc/sources.list"
        fi
        for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
            if [ -f "$f" ]; then
                cp "$f" "$dir/etc/sources.list.d/"
            fi
        done
    fi
    {
        if [ -n "$arch" ]; then
            printf '%s\n' "APT::Architecture \"$arch\";" '#clear APT::Architectures;' \
                "APT::Architectures:: \"$arch\";"
        fi
        # The private folders are root's when run as root: let apt fetch as root, not as _apt.
        if [ "$(id -u)" = 0 ]; then
            echo 'APT::Sandbox::User "root";'
        fi
        cat <<EOF
Dir::State "$dir/state";
Dir::State::Lists "$dir/state/lists";
Dir::State::status "$dir/state/status";
Dir::Cache "$dir/cache";
Dir::Cache::Archives "$dir/cache/archives";
Dir::Etc::SourceList "$dir/etc/sources.list";
Dir::Etc::SourceParts "$dir/etc/sources.list.d";
Dir::Etc::Preferences "$dir/etc/preferences";
Dir::Etc::PreferencesParts "$dir/etc/preferences.d";
Dir::Etc::Parts "$dir/etc/apt.conf.d";
Dir::Etc::Trusted "/etc/apt/trusted.gpg";
Dir::Etc::TrustedParts "/etc/apt/trusted.gpg.d";
Acquire::Languages "none";
EOF
        if [ $# -gt 0 ]; then
            printf '%s\n' "$@"
        fi
    } > "$dir/apt.conf"
    # The host's proxy settings, if any.
    apt-config dump 2>/dev/null | grep -Ei '^Acquire::[a-z]+::Proxy' \
        > "$dir/etc/apt.conf.d/10proxy" || true
    export APT_CONFIG="$dir/apt.conf"
}

private_apt_update() {
    local log
    log="$(dirname "$APT_CONFIG")/update.log"
    apt-get -q update > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
