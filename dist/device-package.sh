# shellcheck shell=sh
# device-package.sh: sourced by the device package scripts, as `. device-package.sh OUT PROGRAM`
# after setting `usage`. Sets out, program, here (the script's folder), repo and stage (an empty
# folder to fill, gone when the script ends; a half-written OUT goes on failure, so that make
# does not take it for a finished package), and `epoch`, the time stamp of every packed file:
# SOURCE_DATE_EPOCH, else the last commit's time, else 0. STRIP, when set, names the strip tool
# for the program's processor. Two packs of the same program are the same bytes.
set -eu
[ $# -ge 2 ] || { echo "usage: $usage" >&2; exit 2; }
out=$1 program=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
stage="$out.d"
# A zip's times are local ones: UTC's, whoever packs.
TZ=UTC0
export TZ
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$repo" log -1 --format=%ct 2>/dev/null || echo 0)}
trap 'status=$?; rm -rf "$stage"; [ "$status" -eq 0 ] || rm -f "$out"' EXIT
rm -rf "$stage" "$out"
mkdir -p "$stage"

# put_game DIR NAME: the stripped program as DIR/NAME, the pictures in DIR/data/images/ and the
# sounds in DIR/data/sounds/.
put_game() {
    mkdir -p "$1/data/images" "$1/data/sounds"
    cp "$program" "$1/$2"
    [ -z "${STRIP:-}" ] || "$STRIP" "$1/$2"
    chmod 755 "$1/$2"
    cp "$repo"/data/images/*.png "$1/data/images/"
    cp "$repo"/data/sounds/*.wav "$1/data/sounds/"
}

# put_icons DIR SIZE:NAME...: the menu icons of these sizes (WxH) as DIR/NAME.
put_icons() {
    dir=$1
    shift
    python3 "$repo/tools/device/make_device_icons.py" "$stage/.icons"
    for icon in "$@"; do
        mv "$stage/.icons/icon-${icon%%:*}.png" "$dir/${icon#*:}"
    done
    rm -rf "$stage/.icons"
}

# settle DIR: whatever the umask, 755 for folders and what is executable, 644 for the rest;
# every time stamp the epoch.
settle() {
    chmod -R u=rwX,go=rX "$1"
    find "$1" -exec touch -h -d "@$epoch" {} +
}

# pack_tar OUT.tar.gz DIR [TAR-OPTION...] NAME...: NAMEs in DIR, sorted, owned by root unless
# the options say otherwise.
pack_tar() {
    tar_out=$1 tar_dir=$2
    shift 2
    settle "$tar_dir"
    (cd "$tar_dir" && tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
        --format=gnu -cf - "$@") | gzip -n -9 > "$tar_out"
}
