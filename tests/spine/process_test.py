#!/usr/bin/env python3
"""Runs one of the game's programs as a process and checks what it prints, its exit status
and the high-score file in its HOME.

Usage: PYTHONPATH=tests/harness process_test.py --program PATH --repo REPO --case CASE
Exit status: 0 passed, 1 failed, 77 skipped (the case cannot be made on this machine).
"""
import os
import shutil
import sys

from runner import (DEFAULT_FILE, Skip, check, check_message, check_stored_home, copy_pictures,
                    environment, main, names_in, play_folder, read, run_to_end,
                    run_until_sigterm, stored_home)


def no_pictures(repo, cwd):
    os.mkdir(cwd)


def all_pictures(repo, cwd):
    copy_pictures(repo, cwd)


def detonator_missing(repo, cwd):
    copy_pictures(repo, cwd)
    os.remove(os.path.join(cwd, "data", "images", "detonator.png"))


def fuse_not_png(repo, cwd):
    copy_pictures(repo, cwd)
    with open(os.path.join(cwd, "data", "images", "fuse.png"), "wb") as f:
        f.write(b"this is not a picture\n")


def failed_start_up(prepare, video, message):
    """The start-up fails with the message and leaves the stored high-score file alone."""
    def case(program, repo, root):
        cwd = os.path.join(root, "run")
        prepare(repo, cwd)
        home = stored_home(root)
        stderr = run_to_end(program, cwd, environment(home, video=video))
        check_message(stderr, message)
        check_stored_home(home)
    return case


def case_no_audio(program, repo, root):
    # With no SDL_AUDIODRIVER, SDL 1.2 starts its audio part even without a device; it is
    # opening the mixer that fails. A machine with sound would not fail at all.
    if os.path.exists("/dev/snd"):
        raise Skip("this machine has sound devices; the failure cannot be made")
    cwd = play_folder(repo, root)
    home = os.path.join(root, "home")
    os.mkdir(home)
    # Give the program a second to reach the attract cycle once SDL has SIGTERM. Under an
    # emulator that says nothing (the emulator takes every signal itself) and start-up is
    # slower: wait longer.
    stderr = run_until_sigterm(program, cwd, environment(home, audio=None),
                               settle=1.0 if len(program) == 1 else 4.0)
    # The sound library prints its own complaints about the missing card; the game's own
    # messages are the rest.
    own = b"".join(line for line in stderr.splitlines(keepends=True)
                   if not line.startswith(b"ALSA lib "))
    check_message(own, "Warning: Could not set up 44100 Hz audio:")
    # (The sound library may leave its own settings folder there too.)
    ours = [n for n in names_in(home) if n.startswith(".fulcrum")]
    check(ours == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
    written = read(os.path.join(home, ".fulcrumfrenzyrc"))
    check(written == DEFAULT_FILE, f"the high-score file is {written!r}")


def case_broken_sounds(program, repo, root):
    # A sound that cannot be loaded costs that sound alone: one warning line naming its file.
    cwd = play_folder(repo, root)
    sounds = os.path.join(cwd, "data", "sounds")
    shutil.copytree(os.path.join(repo, "data", "sounds"), sounds)
    os.remove(os.path.join(sounds, "land.wav"))
    with open(os.path.join(sounds, "hit.wav"), "r+b") as f:
        f.truncate(100)
    home = os.path.join(root, "home")
    os.mkdir(home)
    stderr = run_until_sigterm(program + ["--sound"], cwd, environment(home),
                               settle=1.0 if len(program) == 1 else 4.0)
    lines = stderr.decode("latin-1").splitlines()
    check(len(lines) == 2, f"standard error should be two warnings, is {lines!r}")
    for line, name in zip(lines, ["hit", "land"]):
        start = f"Warning: Couldn't load sound data/sounds/{name}.wav: "
        check(line.startswith(start) and len(line) > len(start),
              f"{line!r} should be {start!r} and the reason")
    # The missing file's reason is the open that failed, not the mixer's complaint about it.
    check("open data/sounds/land.wav" in lines[1][len("Warning: "):].split(": ", 1)[1],
          f"{lines[1]!r} should say the file could not be opened")
    check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")


CASES = {
    "no_images": failed_start_up(no_pictures, "dummy",
                                 "Error: Couldn't load image data/images/title.png:"),
    "missing_picture": failed_start_up(detonator_missing, "dummy",
                                       "Error: Couldn't load image data/images/detonator.png:"),
    "not_png": failed_start_up(fuse_not_png, "dummy",
                               "Error: Couldn't load image data/images/fuse.png:"),
    # Named driver without a display: SDL_Init fails instead of falling back to another.
    "no_video": failed_start_up(all_pictures, "x11", "Error: Couldn't initialize video:"),
    "no_audio": case_no_audio,
    "broken_sounds": case_broken_sounds,
}


def options(ap):
    ap.add_argument("--emulator", action="append", default=[],
                    help="one word of the command that runs a cross-built program")


if __name__ == "__main__":
    sys.exit(main(__doc__, CASES, "fulcrum-process-", options,
                  lambda case, opts, root: case(opts.emulator + [os.path.abspath(opts.program)],
                                                opts.repo, root)))
