#!/usr/bin/env python3
"""Runs one of the game's programs as a process and checks what it prints, its exit status
and the high-score file in its HOME.

Usage: process_test.py --program PATH --repo REPO --case CASE
Exit status: 0 passed, 1 failed, 77 skipped (the case cannot be made on this machine).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

DEFAULT_FILE = (b"name1=QZN\nhigh1=53940\nname2=BRF\nhigh2=49720\nname3=OTX\nhigh3=47340\n"
                b"name4=JUW\nhigh4=44130\nname5=GEH\nhigh5=37840\n")
# A hand-edited file that no save would write: it must come through a failed start-up as is.
STORED_FILE = b"high1=7\nname1=abc\n# kept as it is\n"


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def environment(home, video="dummy", audio="dummy"):
    env = {k: v for k, v in os.environ.items() if not k.startswith("SDL_")}
    env.pop("DISPLAY", None)
    env["HOME"] = home
    if video is not None:
        env["SDL_VIDEODRIVER"] = video
    if audio is not None:
        env["SDL_AUDIODRIVER"] = audio
    return env


def check_message(stderr, first_line):
    """The message line, then SDL's error text on one line of its own, and nothing else."""
    text = stderr.decode("latin-1")
    lines = text.split("\n")
    check(len(lines) == 3 and lines[0] == first_line and lines[1] != "" and lines[2] == "",
          f"standard error should be {first_line!r} and one line of SDL's text, "
          f"but is {text!r}")


def run_to_end(program, cwd, env):
    """Runs a start-up that fails: the program ends by itself with status 1."""
    try:
        done = subprocess.run(program, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30)
    except subprocess.TimeoutExpired:
        raise Failed("the program did not end by itself")
    check(done.returncode == 1, f"exit status {done.returncode}, expected 1 after a failed "
                                f"start-up")
    check(done.stdout == b"", f"standard output should be empty, is {done.stdout!r}")
    return done.stderr


def copy_pictures(repo, cwd):
    shutil.copytree(os.path.join(repo, "data", "images"), os.path.join(cwd, "data", "images"))


def stored_home(root):
    home = os.path.join(root, "home")
    os.mkdir(home)
    with open(os.path.join(home, ".fulcrumfrenzyrc"), "wb") as f:
        f.write(STORED_FILE)
    return home


def check_stored_home(home):
    check(sorted(os.listdir(home)) == [".fulcrumfrenzyrc"],
          f"HOME holds {sorted(os.listdir(home))}")
    with open(os.path.join(home, ".fulcrumfrenzyrc"), "rb") as f:
        now = f.read()
    check(now == STORED_FILE, f"the stored high-score file became {now!r}")


def case_no_images(program, repo, root):
    cwd = os.path.join(root, "run")
    os.mkdir(cwd)
    home = stored_home(root)
    stderr = run_to_end(program, cwd, environment(home))
    check_message(stderr, "Error: Couldn't load image data/images/title.png:")
    check_stored_home(home)


def case_missing_picture(program, repo, root):
    cwd = os.path.join(root, "run")
    copy_pictures(repo, cwd)
    os.remove(os.path.join(cwd, "data", "images", "detonator.png"))
    home = stored_home(root)
    stderr = run_to_end(program, cwd, environment(home))
    check_message(stderr, "Error: Couldn't load image data/images/detonator.png:")
    check_stored_home(home)


def case_not_png(program, repo, root):
    cwd = os.path.join(root, "run")
    copy_pictures(repo, cwd)
    with open(os.path.join(cwd, "data", "images", "fuse.png"), "wb") as f:
        f.write(b"this is not a picture\n")
    home = stored_home(root)
    stderr = run_to_end(program, cwd, environment(home))
    check_message(stderr, "Error: Couldn't load image data/images/fuse.png:")
    check_stored_home(home)


def case_no_video(program, repo, root):
    # Named driver without a display: SDL_Init fails instead of falling back to another.
    cwd = os.path.join(root, "run")
    copy_pictures(repo, cwd)
    home = stored_home(root)
    stderr = run_to_end(program, cwd, environment(home, video="x11"))
    check_message(stderr, "Error: Couldn't initialize video:")
    check_stored_home(home)


def catches_sigterm(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("SigCgt:"):
                return int(line.split()[1], 16) & (1 << (signal.SIGTERM - 1)) != 0
    return False


def case_no_audio(program, repo, root):
    # With no SDL_AUDIODRIVER, SDL 1.2 starts its audio part even without a device; it is
    # opening the mixer that fails. A machine with sound would not fail at all.
    if os.path.exists("/dev/snd"):
        print("SKIP: this machine has sound devices; the failure cannot be made")
        sys.exit(SKIPPED)
    cwd = os.path.join(root, "run")
    copy_pictures(repo, cwd)
    home = os.path.join(root, "home")
    os.mkdir(home)
    proc = subprocess.Popen(program, cwd=cwd, env=environment(home, audio=None),
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    try:
        # SDL turns SIGTERM into a quit event once its video part is up; then give the
        # program a second to reach the attract cycle.
        deadline = time.monotonic() + 20
        while proc.poll() is None and not catches_sigterm(proc.pid):
            check(time.monotonic() < deadline, "SDL never took over SIGTERM")
            time.sleep(0.02)
        check(proc.poll() is None, "the program ended by itself")
        # Under an emulator the check above says nothing (the emulator takes every signal
        # itself) and start-up is slower: wait longer.
        time.sleep(1.0 if len(program) == 1 else 4.0)
        check(proc.poll() is None, "the program ended by itself")
        proc.send_signal(signal.SIGTERM)
        try:
            stdout, stderr = proc.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failed("the program did not end on SIGTERM")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    check(proc.returncode == 0, f"exit status {proc.returncode}, expected 0")
    check(stdout == b"", f"standard output should be empty, is {stdout!r}")
    # The sound library prints its own complaints about the missing card; the game's own
    # messages are the rest.
    own = b"".join(line for line in stderr.splitlines(keepends=True)
                   if not line.startswith(b"ALSA lib "))
    check_message(own, "Warning: Could not set up 44100 Hz audio:")
    # (The sound library may leave its own settings folder there too.)
    ours = sorted(n for n in os.listdir(home) if n.startswith(".fulcrum"))
    check(ours == [".fulcrumfrenzyrc"], f"HOME holds {sorted(os.listdir(home))}")
    with open(os.path.join(home, ".fulcrumfrenzyrc"), "rb") as f:
        written = f.read()
    check(written == DEFAULT_FILE, f"the high-score file is {written!r}")


CASES = {
    "no_images": case_no_images,
    "missing_picture": case_missing_picture,
    "not_png": case_not_png,
    "no_video": case_no_video,
    "no_audio": case_no_audio,
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--repo", required=True)
    ap.add_argument("--case", required=True, choices=sorted(CASES))
    ap.add_argument("--emulator", action="append", default=[],
                    help="one word of the command that runs a cross-built program")
    opts = ap.parse_args()
    root = tempfile.mkdtemp(prefix="fulcrum-process-")
    try:
        CASES[opts.case](opts.emulator + [os.path.abspath(opts.program)], opts.repo, root)
    except Failed as e:
        print(f"FAIL ({opts.case}): {e}")
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f"ok ({opts.case})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
