#!/bin/sh
# Installs a build into a temporary DESTDIR, checks what lands where, then starts the installed
# launcher from elsewhere, headless: it must get through start-up into the attract cycle, and
# SIGTERM (a quit event to SDL) must end it with status 0 and the hall of fame written. With
# a picture taken out of the installed data, the launcher must end with the program's status 1.
#   install_test.sh BUILD_FOLDER
set -u
build=$1
tmp=$(mktemp -d /tmp/fulcrum-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; [ -s "$tmp/err" ] && cat "$tmp/err"; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /opt/fulcrum >"$tmp/log" 2>&1 ||
    fail "cmake --install: $(cat "$tmp/log")"
prefix="$tmp/root/opt/fulcrum"
for f in bin/fulcrumfrenzy bin/fulcrumfrenzy-handheld share/applications/fulcrumfrenzy.desktop \
         share/icons/hicolor/48x48/apps/fulcrumfrenzy.png \
         share/icons/hicolor/96x96/apps/fulcrumfrenzy.png; do
    [ -f "$prefix/$f" ] || fail "$f not installed"
done
[ -x "$prefix/bin/fulcrumfrenzy" ] || fail "the launcher is not executable"
pictures=$(ls "$prefix/share/fulcrumfrenzy/data/images/"*.png | wc -l)
[ "$pictures" -eq 17 ] || fail "$pictures pictures installed, not 17"
grep -q '^Exec=fulcrumfrenzy$' "$prefix/share/applications/fulcrumfrenzy.desktop" ||
    fail "the desktop entry does not start the launcher"

mkdir "$tmp/home"
cd "$tmp"
HOME="$tmp/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/fulcrumfrenzy" \
    2>"$tmp/err" &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the game ended by itself"
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$tmp/err" ] && fail "start-up printed messages"
lines=$(wc -l <"$tmp/home/.fulcrumfrenzyrc" 2>/dev/null || echo 0)
[ "$lines" -eq 10 ] || fail "the hall of fame holds $lines lines, not 10"
grep -qx 'name1=QZN' "$tmp/home/.fulcrumfrenzyrc" || fail "the hall of fame lost its first row"

rm "$prefix/share/fulcrumfrenzy/data/images/plunger.png"
HOME="$tmp/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/fulcrumfrenzy" \
    2>"$tmp/err" </dev/null
status=$?
[ "$status" -eq 1 ] || fail "exit status $status after a failed start-up, not 1"
grep -q "^Error: Couldn't load image data/images/plunger.png:" "$tmp/err" ||
    fail "the failed start-up did not name the missing picture"
echo "installed launcher ran and quit cleanly, and reported a failed start-up"
