#!/usr/bin/env python3
"""mips_isa.py [--proof CC]: which instructions of a MIPS program lie outside MIPS32 release 1.

Disassembled for release 1 (objdump -m mips:isa32), an instruction of a later release comes out
as ".word", where a disassembly for release 5 with every 32-bit ASE decodes it: the lines where
the two differ are the list. The wide side is named, not taken from the ELF header, because an
object built for release 1 may still hold release-2 code (".set mips32r2" in inline assembly).
The one allowed is rdhwr $29, the thread pointer, which Linux emulates on release-1 CPUs.

With --proof CC, compiles the sources of tests/device/isa/ for release 2 and for release 1 and
checks that the check catches exactly the release-2 instructions in each."""
import subprocess
import sys
import tempfile
from pathlib import Path

OBJDUMP = "mipsel-linux-gnu-objdump"
ALLOWED = {("rdhwr", "$29")}
RELEASE1 = ("-m", "mips:isa32")
WIDE = ("-m", "mips:isa32r5", "-M", "dsp,mt,mcu,virt,msa,xpa")


def disassembly(path, *options):
    out = subprocess.run([OBJDUMP, *options, "-d", str(path)], capture_output=True, text=True,
                         check=True).stdout
    return out.splitlines()


def beyond_release1(path):
    """(address, instruction) of each instruction outside release 1, rdhwr $29 aside."""
    default, wide, release1 = disassembly(path), disassembly(path, *WIDE), disassembly(
        path, *RELEASE1)
    if not len(default) == len(wide) == len(release1):
        raise RuntimeError(f"{path}: the disassemblies have different lengths")
    found = []
    for header, line, line1 in zip(default, wide, release1):
        if "\t.word\t" in line and "\t.word\t" not in header:
            raise RuntimeError(f"{path}: the wide disassembly leaves out {header.strip()}")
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


# (source, -march, the release-2 instructions the check must find)
PROOFS = (("release2.c", "mips32r2", {"seb", "ext"}),
          ("release2.c", "mips32", set()),
          ("set_release2.c", "mips32", {"seb", "addu.qb"}))


def proof(cc):
    """The check catches release-2 and ASE code, from the compiler or from inline assembly in
    an object whose header says release 1, and passes the same C built for release 1."""
    ok = True
    with tempfile.TemporaryDirectory(prefix="ff-isa-") as work:
        for name, march, caught in PROOFS:
            source = Path(__file__).resolve().parent / "isa" / name
            obj = Path(work) / f"{source.stem}-{march}.o"
            subprocess.run([cc, "-O2", f"-march={march}", "-c", str(source), "-o", str(obj)],
                           check=True)
            names = {text.split()[0] for _, text in beyond_release1(obj)}
            good = names == caught
            print(("ok   " if good else "FAIL ") +
                  f"{name} -march={march}: caught {sorted(names)}, expected {sorted(caught)}")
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
