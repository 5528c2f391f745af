#!/usr/bin/env python3
"""workflows_test.py SOURCE_DIR: the code host's workflows parse, run in the README's machine
(a debian:bookworm container), call the README's commands (./test.sh on every push and pull
request; tools/release.sh on a version tag, whose folder's files go to the release) and stay
short. The release notes command is run on a small changelog, and a re-run must not fail on
the release the first run made."""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import yaml

MAX_LINES = 40
# The entry of 1.0 lies between look-alikes of its heading, which the notes must leave out.
CHANGES = """# Changes

## 1.0.1 (2027-01-02)

- Not this one.

## 1x0 (2027-01-01)

- Nor this one.

## 1.0 (2026-12-25)

- This one.

## 0.9 (2026-01-01)

- Nor this one.
"""
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)


def load(path):
    doc = yaml.safe_load(path.read_text())
    # YAML 1.1 reads the key `on` as true.
    triggers = doc.get("on", doc.get(True))
    if isinstance(triggers, list):
        triggers = {t: None for t in triggers}
    runs = [step.get("run", "") for job in doc["jobs"].values() for step in job["steps"]]
    containers = [job.get("container") for job in doc["jobs"].values()]
    return triggers or {}, runs, containers


def readme_commands(root):
    """The scripts the README shows as commands: the first word of its indented lines."""
    words = set()
    for line in (root / "README.md").read_text().splitlines():
        m = re.match(r" {4}(\S+)", line)
        if m and re.fullmatch(r"\.?/?[\w./-]+\.(sh|py)", m.group(1)):
            words.add(m.group(1))
    return words


def main():
    root = Path(sys.argv[1])
    folder = root / ".github/workflows"
    shown = readme_commands(root)
    for path in sorted(folder.glob("*.yml")):
        lines = len(path.read_text().splitlines())
        check(lines <= MAX_LINES, f"{path.name}: {lines} lines, more than {MAX_LINES}")
        _, runs, containers = load(path)
        check(containers and all(c == "debian:bookworm" for c in containers),
              f"{path.name}: containers {containers}, not debian:bookworm")
        for run in runs:
            script = run.split()[0] if run.split() else ""
            if re.fullmatch(r"(\./|tools/)[\w./-]+\.sh", script):
                check(script in shown, f"{path.name} runs {script}, which the README does not show")

    triggers, runs, _ = load(folder / "test.yml")
    check("push" in triggers and "pull_request" in triggers,
          f"test.yml runs on {sorted(triggers)}, not on every push and pull request")
    check("./test.sh" in runs, f"test.yml does not run ./test.sh: {runs}")

    triggers, runs, _ = load(folder / "release.yml")
    tags = (triggers.get("push") or {}).get("tags", [])
    check(tags and set(triggers) == {"push"} and list(triggers["push"]) == ["tags"],
          f"release.yml runs on {triggers}, not on tags alone")
    made = [m.group(1) for r in runs for m in [re.fullmatch(r"tools/release\.sh (\S+)", r)] if m]
    check(len(made) == 1, f"release.yml does not run tools/release.sh FOLDER once: {runs}")
    if made:
        check(any(re.search(rf"gh release create .*\s{re.escape(made[0])}/\*(\s|$)", r) for r in runs),
              f"release.yml does not attach {made[0]}/* to the release")
        check(any(r.startswith(f"cd {made[0]} && sha256sum -c SHA256SUMS") for r in runs),
              "release.yml does not check the sums before attaching the files")
        again = (rf"gh release create .*\|\| gh release upload .*\s{re.escape(made[0])}/\*"
                 r"\s.*--clobber")
        check(any(re.search(again, r) for r in runs),
              "release.yml fails on a re-run: no gh release upload --clobber when create fails")
    notes = [r for r in runs if r.rstrip().endswith(">notes.md")]
    check(len(notes) == 1, f"release.yml does not write notes.md once: {runs}")
    if len(notes) == 1:
        with tempfile.TemporaryDirectory() as tmp:
            (Path(tmp) / "tools").mkdir()
            shutil.copy(root / "tools/version.sh", Path(tmp) / "tools/version.sh")
            (Path(tmp) / "CMakeLists.txt").write_text("project(FulcrumFrenzy VERSION 1.0)\n")
            (Path(tmp) / "CHANGELOG.md").write_text(CHANGES)
            subprocess.run(["sh", "-ec", notes[0]], cwd=tmp, check=True)
            got = (Path(tmp) / "notes.md").read_text()
        check(got.strip() == "- This one.", f"release.yml's notes for 1.0 are {got!r}")
    check(any("tools/version.sh" in r and "GITHUB_REF_NAME" in r and r.strip().startswith("[")
              for r in runs), "release.yml does not check that the tag is the project's version")

    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
