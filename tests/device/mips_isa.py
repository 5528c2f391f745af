#!/usr/bin/env python3
"""mips_isa.py [--proof CC]: which instructions of a MIPS program lie outside MIPS32 release 1.

Disassembled for release 1 (objdump -m mips:isa32), an instruction of a later release comes out
as ".word", where the default disassembly decodes it: the lines where the two differ are the
list. The one allowed is rdhwr $29, the thread pointer, which Linux emulates on release-1 CPUs.

With --proof CC, compiles tests/device/isa/release2.c for release 2 and for release 1 and checks
that only the first is caught."""
import subprocess
import sys
import tempfile
from pathlib import Path

OBJDUMP = "mipsel-linux-gnu-objdump"
ALLOWED = {("rdhwr", "$29")}


def disassembly(path, *options):
    out = subprocess.run([OBJDUMP, *options, "-d", str(path)], capture_output=True, text=True,
                         check=True).stdout
    return out.splitlines()


def beyond_release1(path):
    """(address, instruction) of each instruction outside release 1, rdhwr $29 aside."""
    default, release1 = disassembly(path), disassembly(path, "-m", "mips:isa32")
    if len(default) != len(release1):
        raise RuntimeError(f"{path}: the two disassemblies have different lengths")
    found = []
    for line, line1 in zip(default, release1):
        if line == line1:
            continue
        fields = line.split("\t")
        mnemonic = fields[2].strip() if len(fields) > 2 else line
        operand = fields[3].split(",")[-1].strip() if len(fields) > 3 else ""
        if (mnemonic, operand) not in ALLOWED:
            found.append((fields[0].strip().rstrip(":"), " ".join(fields[2:]).strip()))
    return found


def report(path):
    """Prints and returns whether PATH holds release-1 code only."""
    found = beyond_release1(path)
    names = sorted({text.split()[0] for _, text in found})
    if found:
        print(f"FAIL {path}: {len(found)} instructions beyond MIPS32 release 1"
              f" ({', '.join(names)}); first at {found[0][0]}: {found[0][1]}")
    else:
        print(f"ok   {path}: MIPS32 release 1 only")
    return not found


def proof(cc):
    """The check catches a release-2 object and passes the same code built for release 1."""
    source = Path(__file__).resolve().parent / "isa" / "release2.c"
    ok = True
    with tempfile.TemporaryDirectory(prefix="ff-isa-") as work:
        for march, caught in (("mips32r2", {"seb", "ext"}), ("mips32", set())):
            obj = Path(work) / f"{march}.o"
            subprocess.run([cc, "-O2", f"-march={march}", "-c", str(source), "-o", str(obj)],
                           check=True)
            names = {text.split()[0] for _, text in beyond_release1(obj)}
            good = names == caught
            print(("ok   " if good else "FAIL ") +
                  f"-march={march}: caught {sorted(names)}, expected {sorted(caught)}")
            ok = ok and good
    return ok


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--proof":
        return 0 if proof(sys.argv[2]) else 1
    if len(sys.argv) < 2:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    return 0 if all([report(p) for p in sys.argv[1:]]) else 1


if __name__ == "__main__":
    sys.exit(main())
