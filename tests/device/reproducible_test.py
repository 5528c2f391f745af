#!/usr/bin/env python3
"""reproducible_test.py SCRIPT PROGRAM [ARG...]: two packs of the same program by a dist/ package
script are the same bytes, though made a second apart, in other folders, under another umask
and time zone; and a pack for another SOURCE_DATE_EPOCH differs, so the time stamps in the
package are that epoch's. STRIP passes through to the script."""
import hashlib
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def pack(script, program, args, work, name, umask, tz, epoch=None):
    # package-zip.sh makes a .zip: zip would add the suffix to a name without one
    out = Path(work) / name / ("fulcrumfrenzy." + Path(script).stem.split("-")[-1])
    out.parent.mkdir()
    env = dict(os.environ, TZ=tz)
    env.pop("SOURCE_DATE_EPOCH", None)
    if epoch is not None:
        env["SOURCE_DATE_EPOCH"] = str(epoch)
    old = os.umask(umask)
    try:
        subprocess.run(["sh", script, str(out), program, *args], env=env, check=True)
    finally:
        os.umask(old)
    return hashlib.sha256(out.read_bytes()).hexdigest()


def main():
    if len(sys.argv) < 3:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    script, program, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory(prefix="ff-repro-") as work:
        first = pack(script, program, args, work, "a", 0o022, "UTC")
        time.sleep(1.1)
        second = pack(script, program, args, work, "b-elsewhere", 0o077, "America/New_York")
        other = pack(script, program, args, work, "c", 0o022, "UTC", epoch=1234567890)
    failed = False
    for ok, what in ((first == second, f"the same bytes twice ({first[:16]}, {second[:16]})"),
                     (other != first, "another SOURCE_DATE_EPOCH, other bytes")):
        print(("ok   " if ok else "FAIL ") + f"{Path(script).name}: {what}")
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
