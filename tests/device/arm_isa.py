#!/usr/bin/env python3
"""arm_isa.py [--proof CC]: which instructions of an ARM program lie outside ARMv5TE.

The ARM926EJ-S of the MiyooCFW handhelds runs ARMv5TE code: no ARMv6 or later, no VFP, no
Thumb-2. Disassembled for ARMv5TE (objdump -m armv5te), an instruction of a later architecture
comes out as "<UNDEFINED>" or as another one, where a disassembly for ARMv8-A decodes it: the
lines where the two differ, and in Thumb code ARMv6's 16-bit instructions by name. objdump
decodes VFP and NEON in both, so they are found by their coprocessor (10 and 11) or their names
(v...); Thumb-2 by its 32-bit Thumb instructions other than bl and blx; and ARMv6's CP15
operations (barriers, the thread register) by their registers. The program must keep its
symbols: objdump finds ARM code, Thumb code and literal pools by their mapping symbols.

musl picks some helpers at run time by the processor it finds; they are let through by name
(EXCEPTIONS). With --proof CC, compiles the sources of tests/device/isa-arm/ and checks that
the check catches exactly what each holds beyond ARMv5TE."""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

OBJDUMP = "arm-linux-gnueabi-objdump"
NM = "arm-linux-gnueabi-nm"
NARROW = ("-m", "armv5te")
WIDE = ("-m", "armv8-a")
# musl's functions that run only where the processor has what they use.
EXCEPTIONS = {
    "__a_barrier_v6": "the ARMv6 CP15 barrier, used when the kernel says ARMv6",
    "__a_barrier_v7": "dmb, used when the kernel says ARMv7",
    "__a_cas_v6": "ldrex and strex, used when the kernel says ARMv6",
    "__a_cas_v7": "ldrex, strex and dmb, used when the kernel says ARMv7",
    "__a_gettp_cp15": "the ARMv6 thread register, read when the kernel says ARMv6",
    "__setjmp": "saves the VFP registers when the kernel's HWCAP names a VFP",
    "_longjmp": "restores the VFP registers when the kernel's HWCAP names a VFP",
}
# CP15 operations of ARMv6 and later (CRn, CRm, opcode 2): the data memory barrier, the
# instruction barrier and the thread ID registers.
CP15_V6 = {("cr7", "cr10", "5"), ("cr7", "cr5", "4"), ("cr13", "cr0", "2"),
           ("cr13", "cr0", "3"), ("cr13", "cr0", "4")}
CP15 = re.compile(r"^m(?:cr|rc)2?\w*\s+15, \d+, \w+, (cr\d+), (cr\d+), \{(\d)\}")
# 16-bit Thumb instructions of ARMv6 and later, which the ARMv5TE disassembly decodes all the
# same: byte reversal and extension, processor state, compare and branch; and if-then and the
# hints, all encoded 0xbfXX (ARMv5TE's Thumb nop is mov r8, r8).
THUMB_V6 = re.compile(r"^(rev|rev16|revsh|sxtb|sxth|uxtb|uxth|cpsie|cpsid|setend|cbz|cbnz)"
                      r"(\.n)?$")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.+)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f]{8}|[0-9a-f]{4}(?: [0-9a-f]{4})?) *\t(.*)$")
ADDRESS = re.compile(r"^\s*[0-9a-f]+:\t")


def disassembly(path, *options):
    out = subprocess.run([OBJDUMP, *options, "-d", str(path)], capture_output=True, text=True,
                         check=True).stdout
    return out.splitlines()


def has_mapping_symbols(path):
    out = subprocess.run([NM, "--special-syms", str(path)], capture_output=True, text=True,
                         check=True).stdout
    names = [line.split()[-1] for line in out.splitlines() if line.strip()]
    return any(name.startswith(("$a", "$t")) for name in names)


def why_not_armv5te(code, narrow, wide):
    """What the instruction (hex code, text of each disassembly) holds beyond ARMv5TE, or None."""
    if narrow != wide:
        return "ARMv6 or later"
    mnemonic = narrow.split("\t")[0].strip()
    if mnemonic.startswith("v"):
        return "VFP or NEON"
    if " " in code:
        return None if mnemonic in ("bl", "blx") else "Thumb-2"
    if len(code) == 4:
        later = THUMB_V6.match(mnemonic) or int(code, 16) >> 8 == 0xBF
        return "ARMv6 or later" if later else None
    if len(code) == 8:
        word = int(code, 16)
        coprocessor = (word >> 25) & 7 == 6 or (word >> 24) & 15 == 14
        if word >> 28 != 15 and coprocessor and (word >> 8) & 15 in (10, 11):
            return "VFP"
    cp15 = CP15.match(narrow)
    if cp15 and cp15.groups() in CP15_V6:
        return "ARMv6 CP15"
    return None


def beyond_armv5te(path):
    """(address, function, instruction, why) of each instruction outside ARMv5TE, and the
    names of EXCEPTIONS where such instructions were let through."""
    if not has_mapping_symbols(path):
        raise RuntimeError(f"{path}: no mapping symbols (a stripped program?)")
    narrow, wide = disassembly(path, *NARROW), disassembly(path, *WIDE)
    if len(narrow) != len(wide):
        raise RuntimeError(f"{path}: the disassemblies have different lengths")
    found, excused, function = [], set(), None
    for line, wide_line in zip(narrow, wide):
        header = FUNCTION.match(line)
        if header:
            function = header.group(1)
            continue
        match, wide_match = INSTRUCTION.match(line), INSTRUCTION.match(wide_line)
        if not match or not wide_match:
            if ADDRESS.match(line) or ADDRESS.match(wide_line):
                raise RuntimeError(f"{path}: cannot read '{line.strip()}'")
            continue
        if match.group(3).startswith((".word", ".short", ".byte")):
            continue
        why = why_not_armv5te(match.group(2), match.group(3), wide_match.group(3))
        if why is None:
            continue
        if function in EXCEPTIONS:
            excused.add(function)
        else:
            text = " ".join(wide_match.group(3).split("\t")).strip()
            found.append((match.group(1), function, text, why))
    return found, excused


def report(path):
    """Prints and returns whether PATH holds ARMv5TE code only, the exceptions aside."""
    found, excused = beyond_armv5te(path)
    if found:
        kinds = sorted({why for *_, why in found})
        address, function, text, why = found[0]
        print(f"FAIL {path}: {len(found)} instructions beyond ARMv5TE ({', '.join(kinds)}); "
              f"first at {address} in {function}: {text} ({why})")
    else:
        print(f"ok   {path}: ARMv5TE only, but in musl's run-time choices "
              f"{', '.join(sorted(excused)) or '(none)'}")
    return not found


# (source, compiler options, what the check must find in it)
PROOFS = (("armv6.c", ["-march=armv6"], {"ARMv6 or later"}),
          ("armv6.c", ["-march=armv7-a"], {"ARMv6 or later"}),
          ("armv6.c", ["-march=armv7-a", "-mthumb"], {"ARMv6 or later", "Thumb-2"}),
          ("armv6.c", ["-march=armv5te", "-mthumb"], set()),
          ("armv6.c", ["-march=armv5te"], set()),
          ("vfp.c", ["-march=armv5te", "-mfpu=vfp", "-mfloat-abi=softfp"], {"VFP or NEON"}),
          ("vfp.c", ["-march=armv5te"], set()),
          ("by_hand.c", ["-march=armv5te"], {"ARMv6 or later", "ARMv6 CP15"}))


def proof(cc):
    """The check catches ARMv6, ARMv7, Thumb-2 and VFP code, from the compiler or from assembly
    in an ARMv5TE object, lets musl's named helpers through, and passes the same C built for
    ARMv5TE."""
    ok = True
    with tempfile.TemporaryDirectory(prefix="ff-arm-isa-") as work:
        for n, (name, options, caught) in enumerate(PROOFS):
            source = Path(__file__).resolve().parent / "isa-arm" / name
            obj = Path(work) / f"{source.stem}-{n}.o"
            subprocess.run([cc, "-O2", *options, "-c", str(source), "-o", str(obj)], check=True)
            found, excused = beyond_armv5te(obj)
            kinds = {why for *_, why in found}
            good = kinds == caught
            if name == "by_hand.c":  # the helper's copy of the same instruction passes
                good = good and excused == {"__a_gettp_cp15"} and \
                    {f for _, f, *_ in found} == {"load_exclusive", "thread_register"}
            print(("ok   " if good else "FAIL ") + f"{name} {' '.join(options)}: caught "
                  f"{sorted(kinds)} in {sorted({f for _, f, *_ in found})}, expected "
                  f"{sorted(caught)}" + (f"; let through {sorted(excused)}" if excused else ""))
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
