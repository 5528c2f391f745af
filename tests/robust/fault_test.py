#!/usr/bin/env python3
"""Runs one of the game's programs as a process against damaged pictures and hostile high-score
paths, and checks its message (or its silence), its exit status and the stored hall of fame.

Usage: PYTHONPATH=tests/harness fault_test.py --program PATH --repo REPO --kept N --case CASE
  --kept: how many characters of an over-long high-score path the build keeps (4094 in the
  handheld build, 4095 in the phone build).
Exit status: 0 passed, 1 failed, 77 skipped (the fault cannot be made on this machine).
"""
import os
import resource
import shutil
import signal
import subprocess
import sys

from runner import (DEFAULT_ROWS, STORED_FILE, Failed, Skip, check, check_message,
                    check_stored_home, environment, main, names_in, play_folder, read,
                    run_to_end, run_until_sigterm, stored_home, table_file, write)

NOBODY = 65534

# The pictures in the order the program loads them.
PICTURES = ["title.png", "cannon.png", "bullet.png", "wheel1.png", "wheel2.png", "wheel3.png",
            "baddie1.png", "panel.png", "axis.png", "tnt.png", "fuse.png", "detonator.png",
            "plunger.png", "letters.png", "letters-yellow.png", "numbers.png",
            "numbers-yellow.png"]


def merged(changes):
    """The file a save writes after reading the default rows with these rows changed."""
    rows = list(DEFAULT_ROWS)
    for row, value in changes.items():
        rows[row - 1] = value
    return table_file(rows)


# --- Running the program -------------------------------------------------------------------

def as_nobody(program):
    """The command that runs the program as the unprivileged user, or Skip."""
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        raise Skip("setpriv is not installed")
    cmd = [setpriv, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"]
    probe = subprocess.run(cmd + ["test", "-x", program], capture_output=True)
    if probe.returncode != 0:
        raise Skip(f"the program cannot be run as user {NOBODY}: {probe.stderr!r}")
    return cmd + [program]


def check_silent(stderr):
    check(stderr == b"", f"the high-score file's troubles are silent, but standard error "
                         f"holds {stderr!r}")


# --- Damaged pictures ----------------------------------------------------------------------

def without_libpng(stderr):
    """The PNG library prints its own complaint about a broken file before the game's message;
    the game's message is the rest."""
    return b"".join(line for line in stderr.splitlines(keepends=True)
                    if not line.startswith((b"libpng error: ", b"libpng warning: ")))


def damage_missing(path, original):
    os.remove(path)


def damage_empty(path, original):
    write(path, b"")


def damage_truncated(path, original):
    write(path, original[:len(original) // 2])


def damage_not_png(path, original):
    write(path, b"GIF89a this picture is something else entirely\n" * 4)


def damage_folder(path, original):
    os.remove(path)
    os.mkdir(path)


PICTURE_DAMAGE = {
    "missing": damage_missing,
    "empty": damage_empty,
    "truncated": damage_truncated,
    "not-png": damage_not_png,
    "folder": damage_folder,
}


def pictures_case(damage):
    def case(program, repo, root, kept):
        cwd = play_folder(repo, root)
        faults = []
        for name in PICTURES:
            path = os.path.join(cwd, "data", "images", name)
            original = read(path)
            damage(path, original)
            home = stored_home(root, "home-" + name)
            try:
                stderr = run_to_end([program], cwd, environment(home))
                check_message(without_libpng(stderr),
                              f"Error: Couldn't load image data/images/{name}:")
                # Start-up failed before the table was read: the stored rows stay as they are.
                check_stored_home(home)
            except Failed as e:
                faults.append(f"{name}: {e}")
            if os.path.isdir(path):
                os.rmdir(path)
            write(path, original)
        check(not faults, "\n  ".join([""] + faults))
    return case


def case_memcheck_last_picture_missing(program, repo, root, kept):
    """Sixteen pictures loaded, the last one missing: under valgrind, the sixteen are freed
    once each and nothing else of the game's is lost."""
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        raise Skip("valgrind is not installed")
    supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "valgrind.supp")
    cwd = play_folder(repo, root)
    os.remove(os.path.join(cwd, "data", "images", PICTURES[-1]))
    home = stored_home(root)
    # The program's own status after the failed start-up is 1; valgrind's findings get another.
    cmd = [valgrind, "--quiet", "--error-exitcode=99", "--leak-check=full",
           "--show-leak-kinds=definite,indirect,possible",
           "--errors-for-leak-kinds=definite,indirect,possible", f"--suppressions={supp}",
           program]
    done = subprocess.run(cmd, cwd=cwd, env=environment(home), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=120)
    check(done.returncode == 1, f"exit status {done.returncode}, expected 1; "
                                f"standard error {done.stderr!r}")
    check_message(done.stderr, f"Error: Couldn't load image data/images/{PICTURES[-1]}:")
    check(read(os.path.join(home, ".fulcrumfrenzyrc")) == STORED_FILE,
          "the stored high-score file was changed")


# --- The high-score path -------------------------------------------------------------------

HAND_EDITED = b"high2=4242\nname2=LNG\n# written by hand\n"
HAND_EDITED_ROWS = {2: ("LNG", 4242)}


def case_control(program, repo, root, kept):
    """Nothing wrong: the stored rows are read and written back as a whole table."""
    cwd = play_folder(repo, root)
    home = os.path.join(root, "home")
    os.mkdir(home)
    write(os.path.join(home, ".fulcrumfrenzyrc"), HAND_EDITED)
    check_silent(run_until_sigterm([program], cwd, environment(home)))
    check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
    got = read(os.path.join(home, ".fulcrumfrenzyrc"))
    check(got == merged(HAND_EDITED_ROWS), f"the high-score file became {got!r}")


def case_home_unset(program, repo, root, kept):
    cwd = play_folder(repo, root)
    env = environment("unused")
    del env["HOME"]
    before_root = [n for n in os.listdir("/") if n.startswith(".fulcrum")]
    before_cwd = names_in(cwd)
    check_silent(run_until_sigterm([program], cwd, env))
    check(names_in(cwd) == before_cwd, f"the working folder now holds {names_in(cwd)}")
    after_root = [n for n in os.listdir("/") if n.startswith(".fulcrum")]
    check(after_root == before_root, f"/ now holds {after_root}")


def case_home_empty(program, repo, root, kept):
    """HOME="" names /.fulcrumfrenzyrc; run as a user who may not write there."""
    if os.path.exists("/.fulcrumfrenzyrc"):
        raise Skip("/.fulcrumfrenzyrc exists on this machine")
    cmd = as_nobody(program)
    cwd = play_folder(repo, root)
    check_silent(run_until_sigterm(cmd, cwd, environment("")))
    check(not os.path.exists("/.fulcrumfrenzyrc"), "/.fulcrumfrenzyrc was created")


def long_home(root):
    """A real folder whose name is over 4096 characters, made one level at a time, with the
    characters around positions 4094 and 4095 of the high-score path inside one name."""
    for pad in range(0, 250):
        parts = ["p" * (1 + pad)]
        home = os.path.join(root, parts[0])
        while len(home) < 4200:
            parts.append("d%03d" % len(parts) + "d" * 196)
            home += "/" + parts[-1]
        full = home + "/.fulcrumfrenzyrc"
        if "/" not in full[4090:4100]:
            break
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    try:
        for part in parts:
            os.mkdir(part, dir_fd=fd)
            inner = os.open(part, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = inner
    finally:
        os.close(fd)
    return home, full


def case_home_too_long(program, repo, root, kept):
    """The path is cut after the build's number of characters and used as it is: here the cut
    ends inside one of HOME's own folder names, so the file lives under that cut name."""
    cwd = play_folder(repo, root)
    tree = os.path.join(root, "tree")
    os.mkdir(tree)
    home, full = long_home(tree)
    mine, other = full[:kept], full[:(4095 if kept == 4094 else 4094)]
    folder = os.path.dirname(mine)
    check(os.path.dirname(other) == folder, "the two cuts should share a folder")
    write(mine, HAND_EDITED)
    decoy = b"name1=NOT\nhigh1=1\n"
    write(other, decoy)
    before = names_in(folder)
    check_silent(run_until_sigterm([program], cwd, environment(home)))
    check(names_in(folder) == before, f"the cut path's folder now holds {names_in(folder)}")
    got = read(mine)
    check(got == merged(HAND_EDITED_ROWS),
          f"the file at the path cut after {kept} characters became {got!r}")
    check(read(other) == decoy, "the other build's cut path was written")

    # A HOME as long that does not exist: nothing read, nothing written, nothing said.
    missing = os.path.join(root, "absent", "x" * 5000)
    check_silent(run_until_sigterm([program], cwd, environment(missing)))
    check(not os.path.exists(os.path.join(root, "absent")), "the absent HOME was created")


def case_rc_is_folder(program, repo, root, kept):
    cwd = play_folder(repo, root)
    home = os.path.join(root, "home")
    rc = os.path.join(home, ".fulcrumfrenzyrc")
    os.makedirs(rc)
    write(os.path.join(rc, "keep"), STORED_FILE)
    check_silent(run_until_sigterm([program], cwd, environment(home)))
    check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
    check(os.path.isdir(rc) and names_in(rc) == ["keep"], "the folder was changed")
    check(read(os.path.join(rc, "keep")) == STORED_FILE, "the folder's file was changed")


def case_home_is_file(program, repo, root, kept):
    cwd = play_folder(repo, root)
    outer = os.path.join(root, "outer")
    os.mkdir(outer)
    home = os.path.join(outer, "home")
    write(home, STORED_FILE)
    check_silent(run_until_sigterm([program], cwd, environment(home)))
    check(names_in(outer) == ["home"], f"HOME's folder holds {names_in(outer)}")
    check(read(home) == STORED_FILE, "the file named by HOME was changed")


def case_rc_is_symlink(program, repo, root, kept):
    """The hall of fame kept elsewhere through a symbolic link: read and written through it,
    and the link stays a link."""
    cwd = play_folder(repo, root)
    home = os.path.join(root, "home")
    kept_in = os.path.join(root, "dotfiles")
    os.mkdir(home)
    os.mkdir(kept_in)
    target = os.path.join(kept_in, "fulcrumfrenzyrc")
    write(target, HAND_EDITED)
    rc = os.path.join(home, ".fulcrumfrenzyrc")
    os.symlink("../dotfiles/fulcrumfrenzyrc", rc)
    check_silent(run_until_sigterm([program], cwd, environment(home)))
    check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
    check(os.path.islink(rc), "the link was replaced by a file of its own")
    check(names_in(kept_in) == ["fulcrumfrenzyrc"], f"the linked folder holds {names_in(kept_in)}")
    got = read(target)
    check(got == merged(HAND_EDITED_ROWS), f"the linked file became {got!r}")


def unreadable_case(home_writable):
    """A hall of fame that the player may not read (root's, mode 600), as an unprivileged
    player whose HOME folder is or is not writable."""
    def case(program, repo, root, kept):
        cmd = as_nobody(program)
        cwd = play_folder(repo, root)
        home = os.path.join(root, "home")
        os.mkdir(home)
        if home_writable:
            os.chown(home, NOBODY, NOBODY)
        rc = os.path.join(home, ".fulcrumfrenzyrc")
        write(rc, STORED_FILE)
        os.chmod(rc, 0o600)
        check_silent(run_until_sigterm(cmd, cwd, environment(home)))
        check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
        st = os.stat(rc)
        check(st.st_uid == 0 and (st.st_mode & 0o777) == 0o600,
              f"the unreadable file was replaced (owner {st.st_uid}, mode {st.st_mode:o})")
        check(read(rc) == STORED_FILE, f"the stored rows became {read(rc)!r}")
    return case


def mount(args):
    done = subprocess.run(["mount"] + args, capture_output=True)
    if done.returncode != 0:
        raise Skip(f"mount {' '.join(args)} was refused: {done.stderr.decode().strip()}")


def umount(path):
    subprocess.run(["umount", "-l", path], capture_output=True)


def case_home_read_only(program, repo, root, kept):
    """HOME on a read-only mount: a real EROFS, which stops root as well."""
    cwd = play_folder(repo, root)
    home = os.path.join(root, "home")
    os.mkdir(home)
    rc = os.path.join(home, ".fulcrumfrenzyrc")
    write(rc, HAND_EDITED)
    mount(["--bind", home, home])
    try:
        mount(["-o", "remount,bind,ro", home])
        try:
            write(os.path.join(home, "probe"), b"")
            raise Skip("the read-only mount took a write")
        except OSError:
            pass
        check_silent(run_until_sigterm([program], cwd, environment(home)))
    finally:
        umount(home)
    check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
    check(read(rc) == HAND_EDITED, f"the stored rows became {read(rc)!r}")


def case_disk_full(program, repo, root, kept):
    """HOME on a full file system of one page: the new table cannot be written at all."""
    cwd = play_folder(repo, root)
    home = os.path.join(root, "home")
    os.mkdir(home)
    mount(["-t", "tmpfs", "-o", "size=4k,mode=755", "tmpfs", home])
    try:
        rc = os.path.join(home, ".fulcrumfrenzyrc")
        write(rc, HAND_EDITED)
        try:  # whatever room is left goes to a filler
            with open(os.path.join(home, "filler"), "wb") as f:
                while True:
                    f.write(b"x" * 512)
                    f.flush()
        except OSError:
            pass
        check_silent(run_until_sigterm([program], cwd, environment(home)))
        check(names_in(home) == [".fulcrumfrenzyrc", "filler"], f"HOME holds {names_in(home)}")
        check(read(rc) == HAND_EDITED, f"the stored rows became {read(rc)!r}")
    finally:
        umount(home)


def case_write_cut(program, repo, root, kept):
    """Every file write stops after 40 bytes (RLIMIT_FSIZE, SIGXFSZ ignored): the new table
    is written part-way and the write then fails."""
    limit = 40

    def cut_writes():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    probe = os.path.join(root, "probe")
    subprocess.run(["sh", "-c", 'printf "%0110d" 0 > "$1"', "sh", probe], preexec_fn=cut_writes,
                   capture_output=True)
    if os.path.getsize(probe) != limit:
        raise Skip(f"the file size limit does not cut writes here ({os.path.getsize(probe)})")
    cwd = play_folder(repo, root)
    home = os.path.join(root, "home")
    os.mkdir(home)
    rc = os.path.join(home, ".fulcrumfrenzyrc")
    write(rc, HAND_EDITED)
    check_silent(run_until_sigterm([program], cwd, environment(home), cut_writes))
    check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
    check(read(rc) == HAND_EDITED, f"the stored rows became {read(rc)!r}")


CASES = {"pictures-" + kind: pictures_case(damage) for kind, damage in PICTURE_DAMAGE.items()}
CASES.update({
    "memcheck-last-picture-missing": case_memcheck_last_picture_missing,
    "control": case_control,
    "home-unset": case_home_unset,
    "home-empty": case_home_empty,
    "home-too-long": case_home_too_long,
    "rc-is-folder": case_rc_is_folder,
    "home-is-file": case_home_is_file,
    "rc-is-symlink": case_rc_is_symlink,
    "rc-unreadable": unreadable_case(home_writable=True),
    "rc-unreadable-home-locked": unreadable_case(home_writable=False),
    "home-read-only": case_home_read_only,
    "disk-full": case_disk_full,
    "write-cut": case_write_cut,
})


def options(ap):
    ap.add_argument("--kept", type=int, required=True, choices=[4094, 4095])


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "fulcrum-fault-", options,
                  lambda case, opts, root: case(os.path.abspath(opts.program),
                                                os.path.abspath(opts.repo), root, opts.kept)))
