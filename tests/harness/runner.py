"""The game's programs as processes, for the Python tests: the environment they start in,
their pictures and high-score file, a run that fails at start-up, a run ended by SIGTERM, and
the command line that picks one case and turns its outcome into an exit status.

The tests import it by name; CTest puts this folder on PYTHONPATH.
"""
import argparse
import os
import shutil
import signal
import subprocess
import tempfile
import time

SKIPPED = 77

DEFAULT_ROWS = [("QZN", 53940), ("BRF", 49720), ("OTX", 47340), ("JUW", 44130), ("GEH", 37840)]
# A hand-edited file that no save would write: it must come through a failed start-up as is.
STORED_FILE = b"high1=7\nname1=abc\n# kept as it is\n"


class Failed(Exception):
    pass


class Skip(Exception):
    """The case cannot be made on this machine."""


def check(condition, message):
    if not condition:
        raise Failed(message)


def table_file(rows):
    """The high-score file a save writes for these (name, score) rows."""
    return b"".join(b"name%d=%s\nhigh%d=%d\n" % (i + 1, n.encode(), i + 1, s)
                    for i, (n, s) in enumerate(rows))


DEFAULT_FILE = table_file(DEFAULT_ROWS)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def names_in(folder):
    return sorted(os.listdir(folder))


def environment(home, video="dummy", audio="dummy"):
    """This process's environment without SDL's settings or a display, with HOME and the
    drivers given (None: the variable is left unset)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("SDL_")}
    env.pop("DISPLAY", None)
    env["HOME"] = home
    if video is not None:
        env["SDL_VIDEODRIVER"] = video
    if audio is not None:
        env["SDL_AUDIODRIVER"] = audio
    return env


def copy_pictures(repo, cwd):
    shutil.copytree(os.path.join(repo, "data", "images"), os.path.join(cwd, "data", "images"))


def play_folder(repo, root):
    """A working folder with the pictures, as the installed game has."""
    cwd = os.path.join(root, "run")
    copy_pictures(repo, cwd)
    return cwd


def stored_home(root, name="home"):
    """A HOME holding the hand-edited high-score file."""
    home = os.path.join(root, name)
    os.mkdir(home)
    write(os.path.join(home, ".fulcrumfrenzyrc"), STORED_FILE)
    return home


def check_stored_home(home):
    """Nothing written: HOME holds the hand-edited file alone, as it was."""
    check(names_in(home) == [".fulcrumfrenzyrc"], f"HOME holds {names_in(home)}")
    now = read(os.path.join(home, ".fulcrumfrenzyrc"))
    check(now == STORED_FILE, f"the stored high-score file became {now!r}")


def check_message(stderr, first_line):
    """The message line, then SDL's error text on one line of its own, and nothing else."""
    text = stderr.decode("latin-1")
    lines = text.split("\n")
    check(len(lines) == 3 and lines[0] == first_line and lines[1] != "" and lines[2] == "",
          f"standard error should be {first_line!r} and one line of SDL's text, "
          f"but is {text!r}")


def run_to_end(cmd, cwd, env):
    """Runs a start-up that fails: the program ends by itself with status 1 and prints
    nothing on standard output. Returns its standard error."""
    try:
        done = subprocess.run(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30)
    except subprocess.TimeoutExpired:
        raise Failed("the program did not end by itself")
    check(done.returncode == 1, f"exit status {done.returncode}, expected 1 after a failed "
                                f"start-up")
    check(done.stdout == b"", f"standard output should be empty, is {done.stdout!r}")
    return done.stderr


def catches_sigterm(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("SigCgt:"):
                return int(line.split()[1], 16) & (1 << (signal.SIGTERM - 1)) != 0
    return False


def run_until_sigterm(cmd, cwd, env, preexec_fn=None, settle=0.0):
    """Starts the program, ends it with SIGTERM once SDL has taken the signal over (a quit
    event) and `settle` seconds more have passed, and returns its standard error after
    checking exit status 0 and no output."""
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            preexec_fn=preexec_fn)
    try:
        deadline = time.monotonic() + 30
        while proc.poll() is None and not catches_sigterm(proc.pid):
            check(time.monotonic() < deadline, "SDL never took over SIGTERM")
            time.sleep(0.01)
        check(proc.poll() is None, "the program ended by itself")
        if settle:
            time.sleep(settle)
            check(proc.poll() is None, "the program ended by itself")
        # One quit event is enough; a second signal only if the first was lost, since one
        # that came after SDL_Quit would kill the program.
        for _ in range(3):
            proc.send_signal(signal.SIGTERM)
            try:
                stdout, stderr = proc.communicate(timeout=10)
                break
            except subprocess.TimeoutExpired:
                continue
        else:
            raise Failed("the program did not end on SIGTERM")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    check(proc.returncode == 0, f"exit status {proc.returncode}, expected 0; "
                                f"standard error {stderr!r}")
    check(stdout == b"", f"standard output should be empty, is {stdout!r}")
    return stderr


def main(doc, cases, prefix, add_options, run):
    """The test's command line: --program, --repo, --case and what add_options(parser) adds.
    run(case, options, root) runs the chosen case in a fresh folder, removed afterwards.
    Returns the exit status: 0 passed, 1 failed, SKIPPED."""
    ap = argparse.ArgumentParser(description=doc.splitlines()[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--repo", required=True)
    ap.add_argument("--case", required=True, choices=sorted(cases))
    add_options(ap)
    opts = ap.parse_args()
    root = tempfile.mkdtemp(prefix=prefix)
    os.chmod(root, 0o755)  # a run as an unprivileged player must reach the pictures
    try:
        run(cases[opts.case], opts, root)
    except Skip as e:
        print(f"SKIP ({opts.case}): {e}")
        return SKIPPED
    except Failed as e:
        print(f"FAIL ({opts.case}): {e}")
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f"ok ({opts.case})")
    return 0

