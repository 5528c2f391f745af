#!/usr/bin/env python3
"""static_build_test.py NM PROGRAM...: each device program carries exactly the SDL drivers a
device build configures (the framebuffer console and dummy video, OSS and dummy audio) and none
of the image or music codecs' libraries.

SDL keeps one NAME_bootstrap structure per driver compiled in, so the program's symbols show
what the static link really took, whatever configure found on the build machine."""
import subprocess
import sys

# Video: FBCON, DUMMY. Audio: DSP and DMA (both OSS), DUMMYAUD.
DRIVERS = {"FBCON", "DUMMY", "DSP", "DMA", "DUMMYAUD"}
# Symbol prefixes of libjpeg, libtiff and libwebp (kept out by the PNG-only SDL_image), and of
# SDL_mixer's music codecs and MIDI players.
FORBIDDEN = ("jpeg_", "TIFF", "WebP", "OGG_", "ov_", "MOD_", "Player_", "Timidity_",
             "native_midi_", "FLAC_", "FLUIDSYNTH_", "MP3_", "mad_", "SMPEG_")


def symbols(nm, program):
    out = subprocess.run([nm, program], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def main():
    if len(sys.argv) < 3:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    nm, failed = sys.argv[1], False
    for program in sys.argv[2:]:
        names = symbols(nm, program)
        drivers = {n[: -len("_bootstrap")] for n in names if n.endswith("_bootstrap")}
        codecs = sorted(n for n in names if n.startswith(FORBIDDEN))
        problems = []
        if drivers != DRIVERS:
            problems.append(f"SDL drivers {sorted(drivers)}, not {sorted(DRIVERS)}")
        if codecs:
            problems.append(f"codec symbols {codecs[:8]}")
        for p in problems:
            print(f"FAIL {program}: {p}")
        if not problems:
            print(f"ok   {program}: drivers {sorted(drivers)}, no codecs")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
