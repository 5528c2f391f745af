#!/usr/bin/env python3
"""Build data/sounds/*.wav from the text description in tools/sounds.txt.

Description format, one directive per line; lines starting with ';' are comments:
  sound NAME PEAK            a sound data/sounds/NAME.wav, its loudest sample PEAK; its parts
                             follow, played one after another
  WAVE MS HZ[-HZ] [duty N%] [fade A-B]
                             a part MS milliseconds long: WAVE is square, triangle or noise,
                             its pitch sweeping from the first HZ to the second (for noise,
                             how often it changes); a square is high for N% of each period
                             (default 50); its loudness goes from A% to B% of PEAK (default
                             100-100)
  rest MS                    silence
  together NAME NAME ...     sounds the game can play at once: the mixer adds them, so their
                             peaks must add up to less than 32767, or the sum would clip
A square is centred (its high and low parts cancel over a period) and scaled so that its
louder side reaches PEAK. Every sound, and every part after a rest, rises from silence over
its first ATTACK_MS milliseconds, and a sound's last part must fade to 0%, so that it starts
and ends without a click. A sound named BASE-N (fire-2) is a variant that the game plays in
place of BASE, on its channel: it may be no louder than BASE, whose groups it shares. Every file is 16-bit mono PCM at 44100 Hz, as the mixer plays it. Default mode writes
the files; --check compares them with what the description gives.
"""
import argparse
import struct
import sys
from pathlib import Path

RATE = 44100
ATTACK_MS = 1.5
ATTACK = int(round(ATTACK_MS * RATE / 1000))  # samples of the rise from silence
WAVES = ("square", "triangle", "noise", "rest")


class SoundError(Exception):
    pass


def parse_range(text, what, line_no):
    parts = text.split("-")
    try:
        values = [float(p) for p in parts]
    except ValueError:
        raise SoundError(f"line {line_no}: bad {what} '{text}'")
    if len(values) == 1:
        values.append(values[0])
    if len(values) != 2:
        raise SoundError(f"line {line_no}: bad {what} '{text}'")
    return values


def parse(text):
    """Returns [(name, peak, [part...])] where a part is a dict."""
    sounds = []
    groups = []
    for line_no, raw in enumerate(text.splitlines(), 1):
        words = raw.split(";", 1)[0].split()
        if not words:
            continue
        if words[0] == "together":
            if len(words) < 3:
                raise SoundError(f"line {line_no}: expected 'together NAME NAME ...'")
            groups.append((line_no, words[1:]))
            continue
        if words[0] == "sound":
            if len(words) != 3 or not words[2].isdigit() or not 0 < int(words[2]) <= 32767:
                raise SoundError(f"line {line_no}: expected 'sound NAME PEAK' (PEAK 1 to 32767)")
            sounds.append((words[1], int(words[2]), []))
            continue
        if words[0] not in WAVES:
            raise SoundError(f"line {line_no}: unknown wave '{words[0]}'")
        if not sounds:
            raise SoundError(f"line {line_no}: a part before any 'sound'")
        if len(words) < 2 or not words[1].isdigit():
            raise SoundError(f"line {line_no}: expected a length in milliseconds")
        part = {"wave": words[0], "ms": int(words[1]), "hz": [0.0, 0.0], "duty": 0.5,
                "fade": [1.0, 1.0]}
        rest = words[2:]
        if words[0] != "rest":
            if not rest:
                raise SoundError(f"line {line_no}: expected a pitch")
            part["hz"] = parse_range(rest.pop(0), "pitch", line_no)
        while rest:
            key = rest.pop(0)
            if key not in ("duty", "fade") or not rest or words[0] == "rest":
                raise SoundError(f"line {line_no}: unexpected '{key}'")
            value = rest.pop(0).replace("%", "")
            if key == "duty":
                duty = parse_range(value, "duty", line_no)[0] / 100
                if not 0 < duty < 1:
                    raise SoundError(f"line {line_no}: duty must be between 0% and 100%")
                part["duty"] = duty
            else:
                part["fade"] = [v / 100 for v in parse_range(value, "fade", line_no)]
        sounds[-1][2].append(part)
    for name, _, parts in sounds:
        if not parts:
            raise SoundError(f"sound '{name}' has no parts")
        sounding = [p for p in parts if p["wave"] != "rest"]
        if not sounding or sounding[-1]["fade"][1] != 0:
            raise SoundError(f"sound '{name}' must fade to 0% at its end")
    peaks = {name: peak for name, peak, _ in sounds}
    for name, peak, _ in sounds:
        base = variant_of(name, peaks)
        if base is not None and peak > peaks[base]:
            raise SoundError(f"sound '{name}' is a variant of '{base}': its peak {peak} is "
                             f"above {peaks[base]}")
    for line_no, names in groups:
        unknown = [n for n in names if n not in peaks]
        if unknown:
            raise SoundError(f"line {line_no}: no sound '{unknown[0]}'")
        total = sum(peaks[n] for n in names)
        if total >= 32767:
            raise SoundError(f"line {line_no}: the peaks of {' '.join(names)} add up to "
                             f"{total}, which could clip (less than 32767 is safe)")
    return sounds


def variant_of(name, peaks):
    """The sound a variant plays in place of (fire for fire-2), or None."""
    base, dash, number = name.rpartition("-")
    return base if dash and number.isdigit() and base in peaks else None


def render(peak, parts):
    """The sound's samples. The phase and the noise register carry over from part to part."""
    samples = []
    phase = 0.0
    # 15-bit noise register, as the old sound chips had; started where the short bursts
    # come out centred (a start of 1 gives a run of fourteen lows first)
    lfsr = 0x4B2D
    level = 1.0
    since_silence = 0
    for part in parts:
        n = part["ms"] * RATE // 1000
        f0, f1 = part["hz"]
        a0, a1 = part["fade"]
        for i in range(n):
            t = i / n
            if part["wave"] == "rest":
                samples.append(0)
                since_silence = 0
                continue
            # Pitch sweeps evenly in octaves, loudness evenly in amplitude.
            hz = f0 * (f1 / f0) ** t
            amp = a0 + (a1 - a0) * t
            if since_silence < ATTACK:
                amp *= since_silence / ATTACK
            since_silence += 1
            phase += hz / RATE
            if part["wave"] == "noise":
                while phase >= 1.0:
                    phase -= 1.0
                    bit = (lfsr ^ (lfsr >> 1)) & 1
                    lfsr = (lfsr >> 1) | (bit << 14)
                    level = 1.0 if lfsr & 1 else -1.0
                value = level
            else:
                phase -= int(phase)
                if part["wave"] == "square":
                    duty = part["duty"]
                    side = max(duty, 1 - duty)
                    value = (1 - duty) / side if phase < duty else -duty / side
                else:
                    value = 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
            samples.append(int(round(peak * amp * value)))
    return samples


def wav_bytes(samples):
    data = struct.pack(f"<{len(samples)}h", *samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1,
                         1, RATE, RATE * 2, 2, 16, b"data", len(data))
    return header + data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent, type=Path,
                        help="the source tree (default: the one this tool is in)")
    parser.add_argument("--check", action="store_true",
                        help="compare the files with the description instead of writing them")
    args = parser.parse_args()
    try:
        sounds = parse((args.root / "tools" / "sounds.txt").read_text())
    except SoundError as e:
        sys.exit(f"tools/sounds.txt: {e}")
    out_dir = args.root / "data" / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, peak, parts in sounds:
        path = out_dir / f"{name}.wav"
        data = wav_bytes(render(peak, parts))
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(str(path.relative_to(args.root)))
        else:
            path.write_bytes(data)
    extra = sorted(p.name for p in out_dir.glob("*.wav") if p.stem not in [s[0] for s in sounds])
    stale += [f"data/sounds/{p} (described nowhere)" for p in extra]
    if stale:
        sys.exit("Out of date with tools/sounds.txt (run tools/make_sounds.py):\n  " +
                 "\n  ".join(stale))


if __name__ == "__main__":
    main()
