#!/usr/bin/env python3
"""package_test.py opk|zip|mpkg|miyoo-zip PACKAGE, ipk|miyoo-ipk PACKAGE VERSION: checks one.

As the device would meet it: the file list and the fields of its desktop or link file; then the
package is unpacked into a fresh folder, which is made read-only, and its program is started the way the device starts it
(working directory the package folder, HOME a separate folder) under qemu-user without a
sysroot, with the dummy drivers. It must still be running after a few seconds of the attract
cycle, end with status 0 on SIGTERM, leave the ten lines of the hall of fame in $HOME and change
nothing in the package folder. A MIPS program must hold MIPS32 release 1 code only (mips_isa.py);
the handhelds' launchers name their family's buttons and their manual comes in pages that fit;
the IPKs' control must carry VERSION; MiyooCFW's package runs under `qemu-arm -cpu arm926` with
the link's options; the phone's run.sh, started with no HOME, keeps the hall
of fame in its own folder."""
import hashlib
import io
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile
from pathlib import Path

import mips_isa

ROOT = Path(__file__).resolve().parent.parent.parent
PICTURES = sorted("data/images/" + p.name for p in (ROOT / "data/images").glob("*.png"))
SOUNDS = sorted("data/sounds/" + p.name for p in (ROOT / "data/sounds").glob("*.wav"))
HALL_OF_FAME = ("name1=QZN\nhigh1=53940\nname2=BRF\nhigh2=49720\nname3=OTX\nhigh3=47340\n"
                "name4=JUW\nhigh4=44130\nname5=GEH\nhigh5=37840\n")
MIPS = ("qemu-mipsel", "-cpu", "24Kf")
ARM = ("qemu-arm", "-cpu", "arm926")
RUN_SECONDS = 3

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)
    return ok


def read_fields(path, section=None):
    """KEY=VALUE lines of a desktop or link file; checks its line ends on the way."""
    data = path.read_bytes()
    check(b"\r" not in data, f"{path.name}: Unix line ends")
    check(data.endswith(b"\n"), f"{path.name}: ends with a newline")
    lines = data.decode().splitlines()
    if section is not None:
        check(lines[:1] == [section], f"{path.name}: begins with {section}")
        lines = lines[1:]
    fields = {}
    for line in lines:
        key, sep, value = line.partition("=")
        check(sep == "=" and key not in fields, f"{path.name}: '{line}' is a new KEY=VALUE")
        fields[key] = value
    return fields


def expect_fields(name, fields, wanted):
    """wanted: key -> exact value, or None for any value that is not empty."""
    check(sorted(fields) == sorted(wanted), f"{name}: keys {sorted(wanted)} (has {sorted(fields)})")
    for key, value in wanted.items():
        got = fields.get(key, "")
        if value is None:
            check(got.strip() != "", f"{name}: {key} is given")
        else:
            check(got == value, f"{name}: {key}={value} (has '{got}')")


def png_size(path):
    data = path.read_bytes()
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def expect_program(path, machine):
    info = subprocess.run(["file", "-b", str(path)], capture_output=True, text=True).stdout
    check(os.access(path, os.X_OK), f"{path.name} is executable")
    check(machine in info and "statically linked" in info and "not stripped" not in info,
          f"{path.name}: stripped static {machine} program ({info.strip()})")
    if machine == "MIPS":  # one program for the whole family: its oldest processors' code
        check(mips_isa.report(path), f"{path.name}: MIPS32 release 1 code only")


def snapshot(folder):
    """Every path with its type, mode and contents, to see that a run changed nothing."""
    state = {}
    for path in sorted(folder.rglob("*")):
        st = path.lstat()
        digest = hashlib.sha256(path.read_bytes()).hexdigest() if path.is_file() else ""
        state[str(path.relative_to(folder))] = (st.st_mode, st.st_size, digest)
    return state


def read_only_runner(folder):
    """A command prefix that runs its command with FOLDER mounted read-only, when the machine
    allows a private mount namespace (as root, or in a user namespace); None otherwise."""
    mount = f"mount --bind {shlex.quote(str(folder))} {shlex.quote(str(folder))} && " \
            f"mount -o remount,bind,ro {shlex.quote(str(folder))} && exec \"$@\""
    for unshare in (["unshare", "-m"], ["unshare", "-r", "-m"]):
        probe = subprocess.run(unshare + ["true"], capture_output=True)
        if probe.returncode == 0:
            return unshare + ["sh", "-c", mount, "ro-run"]
    return None


def play(folder, cwd, command, home=None):
    """Runs COMMAND in CWD as the device would, with FOLDER read-only; checks the run. With
    HOME given (a folder), the run has no HOME and FOLDER stays writable: the program must
    write its hall of fame into HOME all the same."""
    if home is None:
        for path in [folder, *folder.rglob("*")]:
            if not path.is_symlink():
                path.chmod(path.stat().st_mode & ~0o222)
    before = snapshot(folder)
    given_home = home is None
    if given_home:
        home = Path(tempfile.mkdtemp(prefix="ff-device-home."))
    # The home folder goes and the package folder is writable again whatever happens, so that
    # a failed or broken run leaves nothing behind.
    try:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
        runner = []
        if given_home:
            env["HOME"] = str(home)
            runner = read_only_runner(folder)
            if runner is None:
                print("note: no private mount namespace here; the folder is only write-protected")
                runner = []
        else:
            print("run without HOME")
        print("run:", " ".join(command), "in", cwd)
        proc = subprocess.Popen(runner + list(command), cwd=cwd, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        time.sleep(RUN_SECONDS)
        alive = proc.poll() is None
        check(alive, f"still in the attract cycle after {RUN_SECONDS} s")
        if alive:
            proc.send_signal(signal.SIGTERM)
        try:
            out, err = proc.communicate(timeout=15)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
        if err:
            print("stderr:", err.strip())
        check(proc.returncode == 0, f"exit status 0 after SIGTERM (got {proc.returncode})")
        check("Error:" not in err and "Warning:" not in err, "started without an error or warning")
        rc = home / ".fulcrumfrenzyrc"
        check(rc.is_file() and rc.read_text() == HALL_OF_FAME,
              f"the ten lines of the hall of fame in {'$HOME' if given_home else home}")
        if given_home:
            check(sorted(p.name for p in home.iterdir()) == [".fulcrumfrenzyrc"],
                  "nothing else in $HOME")
            check(snapshot(folder) == before, "nothing changed in the package folder")
        else:
            after = snapshot(folder)
            after.pop(str(rc.relative_to(folder)), None)
            check(after == before, "nothing else changed in the package folder")
            rc.unlink(missing_ok=True)
    finally:
        for path in [folder, *folder.rglob("*")]:
            if not path.is_symlink():
                path.chmod(path.stat().st_mode | 0o200)
        if given_home:
            shutil.rmtree(home)


def files_under(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if not p.is_dir())


# The OpenDingux menus read the one named for their platform; RetroFW's menu its own.
DESKTOP_FILES = ["default.gcw0.desktop", "default.lepus.desktop", "default.a320.desktop",
                 "default.retrofw.desktop"]
MANUAL_PAGES = ["[Controls]", "[Scoring]", "[Hall of fame]"]
MANUAL_COLUMNS = 40  # what OpenDingux's viewer shows of a line on a 320-pixel screen


def check_manual(path):
    """A *.man.txt as the menus page it: Unix line ends, pages split on [Title] lines (the
    controls, the scoring, the hall of fame), no line wider than the viewer, and the buttons
    that fire named, all five."""
    data = path.read_bytes() if path.is_file() else b""
    check(path.name.endswith(".man.txt") and data and b"\r" not in data and data.endswith(b"\n"),
          f"{path.name}: a .man.txt with Unix line ends")
    lines = data.decode(errors="replace").splitlines()
    titles = [line for line in lines if line.startswith("[") and line.endswith("]")]
    check(titles == MANUAL_PAGES, f"{path.name}: the pages {MANUAL_PAGES} (has {titles})")
    check(lines[:1] == MANUAL_PAGES[:1], f"{path.name}: begins with its first page's title")
    wide = [line for line in lines if len(line) > MANUAL_COLUMNS]
    check(not wide, f"{path.name}: lines of at most {MANUAL_COLUMNS} characters ({wide})")
    check(sum("A, B, X, Y, Start" in line for line in lines) == 2,
          f"{path.name}: every face button and Start fire and start a game")


def test_opk(package, work):
    listing = subprocess.run(["unsquashfs", "-lls", str(package)], capture_output=True,
                             text=True, check=True).stdout
    entries = [line for line in listing.splitlines() if "squashfs-root" in line]
    check(entries and all(line.split()[1] == "root/root" for line in entries),
          "every file of the image belongs to root")
    superblock = subprocess.run(["unsquashfs", "-s", str(package)], capture_output=True,
                                text=True, check=True).stdout.splitlines()
    # RetroFW's OPK reader knows gzip alone.
    for line in ("Compression gzip", "Filesystem is not exportable via NFS",
                 "Xattrs are not stored"):
        check(line in superblock, f"the image's superblock: {line}")
    folder = work / "opk"
    subprocess.run(["unsquashfs", "-q", "-n", "-d", str(folder), str(package)], check=True,
                   stdout=subprocess.DEVNULL)
    check(files_under(folder) == sorted(DESKTOP_FILES + [
        "fulcrumfrenzy-handheld", "fulcrumfrenzy.man.txt", "fulcrumfrenzy.png"]
        + PICTURES + SOUNDS), "file list")
    # Each menu reads the one named for its platform: the same entry in all, but for the
    # buttons RetroFW's X and Y send.
    fields = read_fields(folder / DESKTOP_FILES[0], "[Desktop Entry]")
    expect_fields(DESKTOP_FILES[0], fields, {
        "Type": "Application", "Name": "Fulcrum Frenzy", "Comment": None,
        "Exec": "fulcrumfrenzy-handheld --record-scores --hide-cursor --sound --fullscreen"
                " --scale auto --buttons opendingux",
        "Icon": "fulcrumfrenzy",
        "Terminal": "false", "StartupNotify": "true", "Categories": "games;",
        "X-OD-Manual": "fulcrumfrenzy.man.txt"})
    for name in DESKTOP_FILES[1:]:
        want = dict(fields)
        if name == "default.retrofw.desktop":
            want["Exec"] = want["Exec"].replace("--buttons opendingux", "--buttons retrofw")
        check(read_fields(folder / name, "[Desktop Entry]") == want,
              f"{name}: the fields of {DESKTOP_FILES[0]}" +
              (", Exec with --buttons retrofw" if want != fields else ""))
    check(png_size(folder / (fields.get("Icon", "") + ".png")) == (32, 32), "a 32x32 PNG icon")
    # The menu pages through a *.man.txt; any other name it shows as a plain box.
    check_manual(folder / fields.get("X-OD-Manual", "-"))
    expect_program(folder / "fulcrumfrenzy-handheld", "MIPS")
    exec_line = shlex.split(fields.get("Exec", ""))
    play(folder, folder, MIPS + ("./" + exec_line[0], *exec_line[1:]))


RETROFW = "/home/retrofw/"  # where RetroFW mounts the card, and its HOME
GAME = "games/fulcrumfrenzy/"
LINK = "apps/gmenu2x/sections/games/fulcrumfrenzy.lnk"
# RetroFW 2.3's menu reads links only from here, in $HOME.
HOME_LINK = ".gmenunx/sections/games/fulcrumfrenzy.lnk"
RETROFW_FILES = sorted([LINK, GAME + "fulcrumfrenzy.dge", GAME + "fulcrumfrenzy.man.txt",
                        GAME + "fulcrumfrenzy.png"] + [GAME + p for p in PICTURES + SOUNDS])


def test_retrofw_card(card, extra=()):
    """The card's tree as RetroFW sees it under /home/retrofw: the link and what it names;
    EXTRA, more files the card gets."""
    check(files_under(card) == sorted(RETROFW_FILES + list(extra)), "file list")
    fields = read_fields(card / LINK)
    where = RETROFW + GAME
    expect_fields("menu link", fields, {
        "title": "Fulcrum Frenzy", "description": None, "icon": where + "fulcrumfrenzy.png",
        "exec": where + "fulcrumfrenzy.dge",
        "params": "--record-scores --hide-cursor --sound --fullscreen --scale auto"
                  " --buttons retrofw",
        # No clock key: the menu keeps its own default rather than a guess of ours.
        "manual": where + "fulcrumfrenzy.man.txt"})

    def on_card(path):
        return card / path[len(RETROFW):] if path.startswith(RETROFW) else card / "missing"

    check(png_size(on_card(fields.get("icon", ""))) == (32, 32), "a 32x32 PNG icon")
    check_manual(on_card(fields.get("manual", "")))
    program = on_card(fields.get("exec", ""))
    expect_program(program, "MIPS")
    # The menu starts the program in its own folder.
    play(card, program.parent, MIPS + ("./" + program.name, *shlex.split(fields.get("params", ""))))


def test_zip(package, work):
    folder = work / "zip"
    with zipfile.ZipFile(package) as archive:
        check(all(n.startswith((".gmenunx/", "apps/", "games/")) for n in archive.namelist()),
              "everything under .gmenunx/, apps/ and games/, to unpack at the card's root")
        archive.extractall(folder)
        for info in archive.infolist():  # extractall drops the mode bits
            if info.external_attr >> 16:
                (folder / info.filename).chmod((info.external_attr >> 16) & 0o777)
    # Unpacked by hand, the link must already be where RetroFW 2.3's menu reads it.
    home_link = folder / HOME_LINK
    check(home_link.is_file() and home_link.read_bytes() == (folder / LINK).read_bytes(),
          f"{HOME_LINK}: the menu's link, also where RetroFW 2.3 reads it")
    test_retrofw_card(folder, [HOME_LINK])


def read_tar(data, name):
    """The members of a tar.gz held in DATA; checks that root owns them."""
    archive = tarfile.open(fileobj=io.BytesIO(data), mode="r:gz")
    members = archive.getmembers()
    check(all((m.uid, m.gid) == (0, 0) for m in members), f"{name}: owner and group 0")
    check(all(m.isfile() or m.isdir() for m in members), f"{name}: only files and folders")
    return archive, members


def read_ipk(package, version, architecture, link):
    """An IPK as opkg reads it: an ar archive of debian-binary 2.0, control.tar.gz (its control
    for VERSION and ARCHITECTURE, and the link alone in conffiles, so that a player's edits of
    it survive an upgrade) and data.tar.gz, all root's. Returns the data's archive and members."""
    data = package.read_bytes()
    check(data.startswith(b"!<arch>\n"), "an ar archive")
    members, pos = [], 8
    while pos + 60 <= len(data):
        name, size = data[pos:pos + 16].decode().strip().rstrip("/"), int(data[pos + 48:pos + 58])
        members.append((name, data[pos + 60:pos + 60 + size]))
        pos += 60 + size + (size & 1)
    check([m[0] for m in members] == ["debian-binary", "control.tar.gz", "data.tar.gz"],
          f"debian-binary, control.tar.gz and data.tar.gz in order ({[m[0] for m in members]})")
    parts = dict(members)
    check(parts.get("debian-binary") == b"2.0\n", "debian-binary says 2.0")
    control, entries = read_tar(parts.get("control.tar.gz", b""), "control.tar.gz")
    check(sorted(m.name for m in entries if m.isfile()) == ["./conffiles", "./control"],
          "control.tar.gz: control and conffiles")
    fields = {}
    for line in control.extractfile("./control").read().decode().splitlines():
        key, sep, value = line.partition(":")
        check(sep == ":" and key not in fields, f"control: '{line}' is a new Key: value")
        fields[key] = value.strip()
    expect_fields("control", fields, {
        "Package": "fulcrumfrenzy", "Version": version, "Description": None, "Section": "games",
        "Priority": None, "Maintainer": None, "Architecture": architecture, "Homepage": None,
        "Depends": "", "Source": None})
    conffiles = control.extractfile("./conffiles").read().decode().splitlines()
    check(conffiles == [link], f"conffiles: the link alone (has {conffiles})")
    return read_tar(parts.get("data.tar.gz", b""), "data.tar.gz")


def test_ipk(package, work, version):
    archive, entries = read_ipk(package, version, "mipsel", RETROFW + LINK)
    names = [m.name for m in entries]
    check(all(n == "." or n.startswith("./home/retrofw/") or RETROFW.startswith(n[1:] + "/")
              for n in names), "data.tar.gz: everything under ./home/retrofw/, from the root")
    folder = work / "ipk"
    archive.extractall(folder)
    test_retrofw_card(folder / RETROFW.strip("/"))


def test_mpkg(package, work):
    folder = work / "mpkg"
    with tarfile.open(package, "r:gz") as archive:
        members = archive.getmembers()
        check({m.name.split("/")[0] for m in members} == {"fulcrumfrenzy"},
              "one top folder, fulcrumfrenzy")
        check(all((m.uid, m.gid) == (2000, 233) for m in members), "owner 2000, group 233")
        check(all(m.isfile() or m.isdir() for m in members), "only files and folders")
        archive.extractall(folder)
    top = folder / "fulcrumfrenzy"
    check(files_under(top) == sorted(["README.txt", "fulcrumfrenzy-32x15.png",
                                      "fulcrumfrenzy-71x32.png", "fulcrumfrenzy-ezx",
                                      "fulcrumfrenzy.desktop", "run.sh"]
                                     + PICTURES + SOUNDS), "file list")
    # The package says what its program needs, and that a stock phone has not got it.
    needs = " ".join((top / "README.txt").read_text().split()) if (top / "README.txt").is_file() else ""
    for words in ("Linux 2.6.16 or later with the kernel's user helpers", "Linux 2.4 with the old ABI",
                  "cannot start on a stock phone", "source tarball with the phone's SDK"):
        check(words in needs, f"README.txt says '{words}'")
    fields = read_fields(top / "fulcrumfrenzy.desktop", "[Desktop Entry]")
    expect_fields("fulcrumfrenzy.desktop", fields, {
        "Name": "Fulcrum Frenzy", "Exec": "run.sh", "Icon": "fulcrumfrenzy-32x15.png",
        "BigIcon": "fulcrumfrenzy-71x32.png", "Comment": None, "Type": "Application",
        "Shared": "0"})
    check("Linux 2.6.16" in fields.get("Comment", ""), "the menu's comment names the kernel it needs")
    check(png_size(top / fields.get("Icon", "-")) == (32, 15), "a 32x15 PNG icon")
    check(png_size(top / fields.get("BigIcon", "-")) == (71, 32), "a 71x32 PNG big icon")
    expect_program(top / "fulcrumfrenzy-ezx", "ARM")
    run_sh = top / fields.get("Exec", "-")
    check(os.access(run_sh, os.X_OK), "run.sh is executable")
    # The phone runs run.sh itself; here the ARM program it starts needs the emulator put in
    # front of it. run.sh is started from elsewhere, as its own folder must become the working
    # directory.
    script = run_sh.read_text()
    check(script.count("exec ./fulcrumfrenzy-ezx") == 1, "run.sh starts ./fulcrumfrenzy-ezx")
    script = script.replace("exec ./", "exec " + " ".join(ARM) + " ./")
    play(top, work, ("sh", "-c", script, str(run_sh)))
    # Started by a launcher that sets no HOME, it keeps the hall of fame in its own folder.
    play(top, work, ("sh", "-c", script, str(run_sh)), home=top)


MIYOO = "/mnt/"  # where MiyooCFW mounts the card's main partition, and its HOME
MIYOO_LINK = "gmenu2x/sections/games/fulcrumfrenzy.lnk"
MIYOO_FILES = sorted([MIYOO_LINK, GAME + "fulcrumfrenzy-handheld", GAME + "fulcrumfrenzy.man.txt",
                      GAME + "fulcrumfrenzy.png"] + [GAME + p for p in PICTURES + SOUNDS])
MIYOO_PARAMS = "--buttons miyoo --record-scores --hide-cursor --sound"
# The most the stripped program may weigh on these handhelds of 32 to 64 MB.
MIYOO_PROGRAM_BYTES = 1_000_000


def test_miyoo_card(card):
    """The card's tree as MiyooCFW sees it under /mnt: the link and what it names. The ARM
    program's instructions are checked before it is stripped (arm_isa.py, device.arm_isa)."""
    check(files_under(card) == MIYOO_FILES, "file list")
    fields = read_fields(card / MIYOO_LINK)
    where = MIYOO + GAME
    expect_fields("menu link", fields, {
        "title": "Fulcrum Frenzy", "description": None, "icon": where + "fulcrumfrenzy.png",
        "exec": where + "fulcrumfrenzy-handheld", "params": MIYOO_PARAMS,
        "manual": where + "fulcrumfrenzy.man.txt"})

    def on_card(path):
        return card / path[len(MIYOO):] if path.startswith(MIYOO) else card / "missing"

    check(png_size(on_card(fields.get("icon", ""))) == (32, 32), "a 32x32 PNG icon")
    check_manual(on_card(fields.get("manual", "")))
    program = on_card(fields.get("exec", ""))
    expect_program(program, "ARM")
    size = program.stat().st_size if program.is_file() else 0
    check(0 < size <= MIYOO_PROGRAM_BYTES,
          f"{program.name}: {size} bytes, at most {MIYOO_PROGRAM_BYTES}")
    # The menu starts the program in its own folder.
    play(card, program.parent, ARM + ("./" + program.name, *shlex.split(fields.get("params", ""))))


def test_miyoo_zip(package, work):
    folder = work / "miyoo-zip"
    with zipfile.ZipFile(package) as archive:
        check(all(n.startswith(("games/", "gmenu2x/")) for n in archive.namelist()),
              "everything under games/ and gmenu2x/, to unpack at the card's root")
        archive.extractall(folder)
        for info in archive.infolist():  # extractall drops the mode bits
            if info.external_attr >> 16:
                (folder / info.filename).chmod((info.external_attr >> 16) & 0o777)
    test_miyoo_card(folder)


def test_miyoo_ipk(package, work, version):
    archive, entries = read_ipk(package, version, "arm", MIYOO + MIYOO_LINK)
    names = [m.name for m in entries]
    check(all(n in (".", "./mnt") or n.startswith("./mnt/") for n in names),
          "data.tar.gz: everything under ./mnt/, from the root")
    folder = work / "miyoo-ipk"
    archive.extractall(folder)
    test_miyoo_card(folder / "mnt")


def main():
    # kind -> (test, number of arguments after the package)
    kinds = {"opk": (test_opk, 0), "zip": (test_zip, 0), "ipk": (test_ipk, 1),
             "mpkg": (test_mpkg, 0), "miyoo-zip": (test_miyoo_zip, 0),
             "miyoo-ipk": (test_miyoo_ipk, 1)}
    kind = sys.argv[1] if len(sys.argv) > 2 else None
    if kind not in kinds or len(sys.argv) != 3 + kinds[kind][1]:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    package = Path(sys.argv[2]).resolve()
    if not check(package.is_file(), f"{package} exists"):
        return 1
    with tempfile.TemporaryDirectory(prefix="ff-device-") as work:
        kinds[kind][0](package, Path(work), *sys.argv[3:])
    print(f"{sys.argv[1]}: {len(failures)} failed" if failures else f"{sys.argv[1]}: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
