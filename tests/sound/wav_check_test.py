#!/usr/bin/env python3
"""wav_check_test.py SOUND_WAV_CHECK: the emulated handheld's recording checker on small WAV
files made here from the effects' own waveforms, placed where a card would have played them."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CHECK = None


def effect(name):
    with open(os.path.join(ROOT, "data", "sounds", name + ".wav"), "rb") as f:
        data = f.read()[44:]
    return list(struct.unpack("<%dh" % (len(data) // 2), data))


def wav(path, left, rate=44100, right=None):
    right = left if right is None else right
    frames = b"".join(struct.pack("<hh", a, b) for a, b in zip(left, right))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(frames), b"WAVE", b"fmt ", 16,
                         1, 2, rate, rate * 4, 4, 16, b"data", len(frames))
    with open(path, "wb") as f:
        f.write(header + frames)


def placed(total, *effects):
    """A recording of total frames with each (start, samples) added in."""
    left = [0] * total
    for start, samples in effects:
        for i, v in enumerate(samples):
            left[start + i] += v
    return left


class WavCheck(unittest.TestCase):
    def run_check(self, left, *expect, **kw):
        with tempfile.TemporaryDirectory(prefix="ff-wav-") as work:
            path = os.path.join(work, "card.wav")
            wav(path, left, **kw)
            done = subprocess.run([CHECK, path, *expect], cwd=ROOT, capture_output=True,
                                  text=True)
        return done.returncode, done.stdout + done.stderr

    def test_effects_found_wherever_the_card_began(self):
        fire, hit = effect("fire"), effect("hit")
        # The card's first buffer starts 300 frames before the program's boundaries.
        left = placed(40000, (300 + 5 * 1024, fire), (300 + 11 * 1024, hit))
        status, out = self.run_check(left, "fire")
        self.assertEqual(status, 0, out)
        self.assertIn("hit", out)
        self.assertIn("(not asked for)", out)

    def test_faults_are_told(self):
        fire = effect("fire")
        good = placed(20000, (300 + 5 * 1024, fire))
        changed = list(good)
        changed[300 + 5 * 1024 + 200] += 1
        resampled = placed(20000, (300 + 5 * 1024, fire[::2]))
        cases = [
            ("one sample off", changed, ["fire"], {}, "no sum of the effects"),
            ("every other sample, as a resampled card plays it", resampled, ["fire"], {},
             "no sum of the effects"),
            ("an effect asked for that is not there", good, ["fire", "fire"], {},
             "fire missing"),
            ("nothing heard", [0] * 20000, ["fire"], {}, "nothing heard"),
            ("a sound in a silent run", placed(20000, (9000, [0, 5])), ["silent"], {},
             "sound at sample 9001"),
            ("the card at 48000 Hz", good, ["fire"], {"rate": 48000}, "not 16-bit stereo"),
            ("the channels apart", good, ["fire"], {"right": [0] * 20000}, "channels differ"),
        ]
        for name, left, expect, kw, message in cases:
            with self.subTest(name):
                status, out = self.run_check(left, *expect, **kw)
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)

    def test_silence_passes(self):
        status, out = self.run_check([0] * 5000, "silent")
        self.assertEqual(status, 0, out)
        status, out = self.run_check([], "silent")  # the card never played
        self.assertEqual(status, 0, out)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()
