#!/usr/bin/env python3
"""refusals_test.py SOURCE_DIR: tools/release.sh stops before building anything, and leaves its
folder as it was, when the version has no entry in CHANGELOG.md, when the folder holds a file
that is not a release's, or when the tree has changes not committed (unless --allow-dirty).
Run on a copy of the script in a small repository of its own."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

GOOD = "## 1.0 (2026-01-01)\n"
DIRTY = "changes not committed: the programs would not match"
CASES = [
    # what, CHANGELOG.md, a file already in the folder, a change not committed, the options,
    # the words of the refusal
    ("no entry for the version", "# Changes\n\n## 0.9 (2026-01-01)\n\n- Old.\n", None, False,
     [], "CHANGELOG.md has no entry '## 1.0'"),
    ("an entry of a longer version only", "## 1.0.1 (2026-01-01)\n", None, False, [],
     "CHANGELOG.md has no entry '## 1.0'"),
    ("an entry with another character for the dot", "## 1x0 (2026-01-01)\n", None, False, [],
     "CHANGELOG.md has no entry '## 1.0'"),
    ("a foreign file in the folder", GOOD, "notes.txt", False, [],
     "holds notes.txt, which is not a release file"),
    ("a change not committed", GOOD, None, True, [], DIRTY),
    # Let past the check, the copy stops at the next one: the folder has a foreign file.
    ("a change not committed, with --allow-dirty", GOOD, "notes.txt", True, ["--allow-dirty"],
     "holds notes.txt, which is not a release file"),
]


def main():
    source = Path(sys.argv[1])
    # The small repository is the only git one here, whatever the caller's GIT_DIR says.
    env = {k: v for k, v in os.environ.items() if not k.startswith("GIT_")}
    failures = 0
    for what, changes, foreign, dirty, options, refusal in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            repo = Path(tmp) / "repo"
            (repo / "tools").mkdir(parents=True)
            for script in ("release.sh", "version.sh"):
                shutil.copy(source / "tools" / script, repo / "tools" / script)
            (repo / "CMakeLists.txt").write_text("project(FulcrumFrenzy VERSION 1.0 LANGUAGES CXX)\n")
            (repo / "CHANGELOG.md").write_text(changes)
            git = ["git", "-C", str(repo), "-c", "user.name=t", "-c", "user.email=t@t"]
            subprocess.run(git + ["init", "-q"], check=True, env=env)
            subprocess.run(git + ["add", "."], check=True, env=env)
            subprocess.run(git + ["commit", "-qm", "t"], check=True, env=env)
            if dirty:
                with open(repo / "CMakeLists.txt", "a") as f:
                    f.write("# a change\n")
            out = Path(tmp) / "out"
            if foreign:
                out.mkdir()
                (out / foreign).write_text("mine\n")
            r = subprocess.run([str(repo / "tools/release.sh"), str(out)] + options,
                               capture_output=True, text=True, env=env)
            left = sorted(p.name for p in out.iterdir()) if out.exists() else None
            ok = (r.returncode == 1 and refusal in r.stderr
                  and (DIRTY in r.stderr) == (refusal == DIRTY)
                  and "the device programs" not in r.stdout
                  and left == ([foreign] if foreign else None))
            print(("ok - " if ok else "FAIL - ") + what)
            if not ok:
                print(f"  status {r.returncode}, folder {left}\n  {r.stdout}{r.stderr}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
