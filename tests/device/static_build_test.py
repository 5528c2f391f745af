#!/usr/bin/env python3
"""static_build_test.py NM PROGRAM...: each device program is linked over musl, with none of
glibc, and carries exactly the SDL drivers a device build configures (the framebuffer console
and dummy video; ALSA, OSS and dummy audio) and none of the image or music codecs' libraries;
its ALSA is alsa-lib linked in, with the PCM plugins a card's default device needs, reading its
configuration from /usr/share/alsa and naming no folder of the build machine.

SDL keeps one NAME_bootstrap structure per driver compiled in, and alsa-lib one
_snd_module_pcm_NAME per PCM plugin built in, so the program's symbols show what the static
link really took, whatever configure found on the build machine.

static_build_test.py --libc-proof NM CC [FLAG...]: a small program linked statically with CC
over the cross compiler's own glibc must fail the C library check, and the same program linked
with the musl FLAGs must pass it."""
import subprocess
import sys
import tempfile
from pathlib import Path

# Video: FBCON, DUMMY. Audio: ALSA, DSP and DMA (both OSS), DUMMYAUD.
DRIVERS = {"FBCON", "DUMMY", "ALSA", "DSP", "DMA", "DUMMYAUD"}
# The PCM plugins between SDL and the card: hw, plug and the conversions it may insert, and
# dmix, asym, empty and hooks, which Debian's alsa.conf and cards/*.conf put in front of it.
PCM_PLUGINS = {"hw", "plug", "copy", "linear", "route", "rate", "dmix", "asym", "empty", "hooks"}
# alsa-lib's configuration where the devices keep it; a path of the build machine would be read
# on the device instead, where nothing is.
ALSA_CONFIG = b"/usr/share/alsa\0"
BUILD_PATHS = (b"/build-device-",)
# Symbol prefixes of libjpeg, libtiff and libwebp (kept out by the PNG-only SDL_image), and of
# SDL_mixer's music codecs and MIDI players.
FORBIDDEN = ("jpeg_", "TIFF", "WebP", "OGG_", "ov_", "MOD_", "Player_", "Timidity_",
             "native_midi_", "FLAC_", "FLUIDSYNTH_", "MP3_", "mad_", "SMPEG_")
# musl's start-up and its global state. __libc_start_main is in both libraries, so it tells
# nothing.
MUSL = {"__init_libc", "__init_tls", "__libc_start_init", "__libc"}
# glibc's static start-up (every static glibc program has the first three), its crt1.o's mark,
# and what only a static-pie or a version query would bring.
GLIBC = {"__libc_setup_tls", "_dl_aux_init", "_dl_phdr", "_IO_stdin_used",
         "_dl_relocate_static_pie", "__libc_multiple_libcs", "gnu_get_libc_version"}


def symbols(nm, program):
    out = subprocess.run([nm, program], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def libc_problems(names):
    problems = []
    if MUSL - names:
        problems.append(f"musl's symbols {sorted(MUSL - names)} missing")
    if GLIBC & names:
        problems.append(f"glibc's symbols {sorted(GLIBC & names)}")
    return problems


def libc_proof(nm, cc, musl_flags):
    """The C library check fails a glibc program and passes the same program over musl."""
    ok = True
    with tempfile.TemporaryDirectory(prefix="ff-libc-") as work:
        source = Path(work) / "hello.c"
        source.write_text('#include <stdio.h>\nint main(void) { puts("hello"); return 0; }\n')
        for name, flags, fails in (("glibc", [], True), ("musl", musl_flags, False)):
            program = Path(work) / f"hello-{name}"
            subprocess.run([cc, *flags, "-O2", "-static", "-no-pie", str(source), "-o",
                            str(program)], check=True)
            problems = libc_problems(symbols(nm, program))
            good = bool(problems) == fails
            print(("ok   " if good else "FAIL ") + f"hello over {name}: " +
                  ("; ".join(problems) if problems else "musl, no glibc") +
                  (" (caught)" if fails else ""))
            ok = ok and good
    return ok


def text_problems(nm, program):
    """alsa-lib's configuration folder in the program's strings, and no build folder. The
    program is stripped first (by the strip beside NM): its debugging sections name the build
    folder, as they should."""
    with tempfile.TemporaryDirectory(prefix="ff-strip-") as work:
        stripped = Path(work) / "program"
        strip = nm[: -len("nm")] + "strip" if nm.endswith("nm") else "strip"
        subprocess.run([strip, "-o", str(stripped), program], check=True)
        data = stripped.read_bytes()
    problems = []
    if ALSA_CONFIG not in data:
        problems.append("alsa-lib does not read /usr/share/alsa")
    for path in BUILD_PATHS:
        if path in data:
            at = data.index(path)
            start = data.rfind(b"\0", 0, at) + 1
            problems.append("a build folder: " + data[start:data.index(b"\0", at)].decode(
                "utf-8", "replace"))
    return problems


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--libc-proof":
        return 0 if libc_proof(sys.argv[2], sys.argv[3], sys.argv[4:]) else 1
    if len(sys.argv) < 3:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    nm, failed = sys.argv[1], False
    for program in sys.argv[2:]:
        names = symbols(nm, program)
        drivers = {n[: -len("_bootstrap")] for n in names if n.endswith("_bootstrap")}
        plugins = {n[len("_snd_module_pcm_"):] for n in names if n.startswith("_snd_module_pcm_")}
        codecs = sorted(n for n in names if n.startswith(FORBIDDEN))
        problems = libc_problems(names)
        if drivers != DRIVERS:
            problems.append(f"SDL drivers {sorted(drivers)}, not {sorted(DRIVERS)}")
        if plugins != PCM_PLUGINS:
            problems.append(f"ALSA PCM plugins {sorted(plugins)}, not {sorted(PCM_PLUGINS)}")
        if codecs:
            problems.append(f"codec symbols {codecs[:8]}")
        problems += text_problems(nm, program)
        for p in problems:
            print(f"FAIL {program}: {p}")
        if not problems:
            print(f"ok   {program}: musl, no glibc; drivers {sorted(drivers)}, ALSA plugins"
                  f" {sorted(plugins)} reading /usr/share/alsa, no codecs, no build folder")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
