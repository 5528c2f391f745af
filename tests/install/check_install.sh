#!/bin/sh
# Checks an installed tree, from `cmake --install` or from the unpacked package: what lands
# where, that the desktop entry, the metadata and the manual page pass their validators, that
# the launcher hands the program the right folder, options and window class, and that the real
# game, started through the launcher from another folder, runs headless into the attract cycle
# and quits on SIGTERM with status 0 and the hall of fame written.
#   check_install.sh PREFIX bin|games [package]
# PREFIX is the installed prefix on disk (DESTDIR included); the second word is the layout.
# A package carries the licence in its copyright file only, not as LICENSE as well, and its
# check needs every validator, where an install's check makes do with those it finds.
set -u
prefix=$(cd "$1" && pwd) || exit 1
layout=$2
licence=share/doc/fulcrumfrenzy/LICENSE
strict=""
[ "${3:-}" = package ] && licence=share/doc/fulcrumfrenzy/copyright strict=yes
here=$(cd "$(dirname "$0")" && pwd)
id=io.github.fulcrumfrenzy.fulcrumfrenzy
case $layout in
bin) launchers=bin programs=libexec/fulcrumfrenzy data=share/fulcrumfrenzy ;;
games) launchers=games programs=libexec/fulcrumfrenzy data=share/games/fulcrumfrenzy ;;
*) echo "check_install.sh: layout is bin or games, not '$layout'" >&2; exit 2 ;;
esac
tmp=$(mktemp -d /tmp/fulcrum-check-XXXXXX)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$tmp/err" ] && cat "$tmp/err"; exit 1; }
have() {
    command -v "$1" >/dev/null 2>&1 && return 0
    [ -n "$strict" ] && fail "$1 is not installed (tools/install-deps.sh test)"
    return 1
}

grep -q 'Permission is hereby granted' "$prefix/share/doc/fulcrumfrenzy/copyright" ||
    fail "the copyright file lacks the licence"

# The launcher is the only command; the real program is out of the PATH, beside nothing else.
on_path=$(cd "$prefix/$launchers" && ls)
expected=fulcrumfrenzy
[ -e "$prefix/$programs/fulcrumfrenzy-ezx" ] && expected="fulcrumfrenzy
fulcrumfrenzy-ezx"
[ "$on_path" = "$expected" ] || fail "$launchers/ holds '$on_path', not only the launchers"
for f in "$launchers/fulcrumfrenzy" "$programs/fulcrumfrenzy-handheld"; do
    [ -f "$prefix/$f" ] && [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in "$data/data/icons/fulcrumfrenzy-48.png" "share/applications/$id.desktop" \
         "share/metainfo/$id.metainfo.xml" share/man/man6/fulcrumfrenzy.6.gz \
         share/doc/fulcrumfrenzy/README.md "$licence" \
         share/doc/fulcrumfrenzy/copyright share/doc/fulcrumfrenzy/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
pictures=$(ls "$prefix/$data/data/images/"*.png | wc -l)
[ "$pictures" -eq 17 ] || fail "$pictures pictures installed, not 17"
sounds=$(ls "$prefix/$data/data/sounds/"*.wav | wc -l)
[ "$sounds" -eq 12 ] || fail "$sounds sounds installed, not 12"
python3 "$here/icon_sizes.py" "$prefix/share/icons/hicolor" "$id" 16 32 48 64 96 128 256 ||
    fail "the hicolor icons"
grep -qx 'Exec=fulcrumfrenzy' "$prefix/share/applications/$id.desktop" ||
    fail "the desktop entry does not start the launcher"
grep -qx "StartupWMClass=$id" "$prefix/share/applications/$id.desktop" ||
    fail "the desktop entry does not name the window class"

# The validators, where they are installed (CI installs them all).
if have desktop-file-validate; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" >"$tmp/err" 2>&1 ||
        fail "desktop-file-validate"
fi
if have appstreamcli; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" \
        >"$tmp/err" 2>&1 || fail "appstreamcli validate"
    grep -q '^[EWIP]:' "$tmp/err" && fail "appstreamcli has remarks"
fi
if have groff; then
    gzip -dc "$prefix/share/man/man6/fulcrumfrenzy.6.gz" | groff -man -ww -z 2>"$tmp/err" ||
        fail "groff"
    [ -s "$tmp/err" ] && fail "groff warns about the manual page"
fi
if have man; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/fulcrumfrenzy.6.gz" \
        >"$tmp/page" 2>"$tmp/err" || fail "man -l"
    [ -s "$tmp/err" ] && fail "the manual page renders with warnings"
    grep -q -- '--record-scores' "$tmp/page" || fail "the manual page lacks the options"
fi
: >"$tmp/err"

# The launcher alone, with the program swapped for one that reports what it was given: a copy
# of the tree whose prefix holds a space, so that every path must be quoted.
copy="$tmp/a prefix"
mkdir "$copy" && cp -R "$prefix/." "$copy/" || fail "copying the tree"
cat >"$copy/$programs/fulcrumfrenzy-handheld" <<'EOF'
#!/bin/sh
printf 'dir=%s\nclass=%s\n' "$(pwd)" "$SDL_VIDEO_X11_WMCLASS"
for a in "$@"; do printf 'arg=%s\n' "$a"; done
EOF
mkdir "$tmp/elsewhere"
report=$(cd "$tmp/elsewhere" && env -u SDL_VIDEO_X11_WMCLASS "$copy/$launchers/fulcrumfrenzy" \
    --scale 2 'two words')
want="dir=$(cd "$copy/$data" && pwd -P)
class=$id
arg=--scale
arg=auto
arg=--gamepad
arg=--record-scores
arg=--sound
arg=--pause
arg=--click-fires
arg=--buttons
arg=keyboard
arg=--scale
arg=2
arg=two words"
[ "$report" = "$want" ] || fail "the launcher passed
$report
instead of
$want"
class=$(cd "$tmp/elsewhere" && SDL_VIDEO_X11_WMCLASS=mine "$copy/$launchers/fulcrumfrenzy" |
    sed -n 's/^class=//p')
[ "$class" = mine ] || fail "the launcher replaced the player's window class with '$class'"

# The real game through each launcher, from another folder, headless.
mkdir "$tmp/home"
cd "$tmp/elsewhere" || fail "cd"
for launcher in $expected; do
    rm -f "$tmp/home/.fulcrumfrenzyrc"
    HOME="$tmp/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/$launchers/$launcher" \
        2>"$tmp/err" &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "$launcher: the game ended by itself"
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "$launcher: exit status $status"
    [ -s "$tmp/err" ] && fail "$launcher: start-up printed messages"
    lines=$(wc -l <"$tmp/home/.fulcrumfrenzyrc" 2>/dev/null || echo 0)
    [ "$lines" -eq 10 ] || fail "$launcher: the hall of fame holds $lines lines, not 10"
    grep -qx "name1=QZN" "$tmp/home/.fulcrumfrenzyrc" ||
        fail "$launcher: the hall of fame lost its first row"
done

HOME="$tmp/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/$launchers/fulcrumfrenzy" \
    --no-such-option >/dev/null 2>"$tmp/err"
status=$?
[ "$status" -eq 2 ] || fail "a bad option ended with status $status, not 2"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "a bad option did not give one line of message"
: >"$tmp/err"

# A failed start-up says so: with a picture gone from a copy of the data, status 1.
rm "$copy/$data/data/images/plunger.png"
cp "$prefix/$programs/fulcrumfrenzy-handheld" "$copy/$programs/fulcrumfrenzy-handheld"
HOME="$tmp/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$copy/$launchers/fulcrumfrenzy" \
    2>"$tmp/err" </dev/null
status=$?
[ "$status" -eq 1 ] || fail "exit status $status after a failed start-up, not 1"
grep -q "^Error: Couldn't load image data/images/plunger.png:" "$tmp/err" ||
    fail "the failed start-up did not name the missing picture"
: >"$tmp/err"

# In a real X window, the class the desktop entry names.
if have Xvfb && have xdotool && have xprop; then
    Xvfb -displayfd 3 -screen 0 800x600x24 -noreset -nolisten tcp 3>"$tmp/display" \
        2>"$tmp/xvfb.log" &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
    [ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
    display=:$(cat "$tmp/display")
    DISPLAY=$display HOME="$tmp/home" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$prefix/$launchers/fulcrumfrenzy" 2>"$tmp/err" &
    pid=$!
    window=$(DISPLAY=$display timeout 10 xdotool search --sync --onlyvisible --name '^Fulcrum Frenzy$' |
        head -n 1)
    wm_class=""
    [ -n "$window" ] && wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS)
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ -n "$window" ] || fail "no game window appeared under Xvfb"
    [ "$wm_class" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] || fail "the window has $wm_class"
    [ "$status" -eq 0 ] || fail "the windowed game ended with status $status"
else
    echo "(no Xvfb, xdotool or xprop: the window class was not checked)"
fi
echo "the installed launcher started the game from elsewhere and it quit cleanly"
