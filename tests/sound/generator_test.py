#!/usr/bin/env python3
"""tools/make_sounds.py's checks on a description: what it refuses, and the waves it makes."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_sounds  # noqa: E402

TWO = "sound a 16000\nsquare 10 440 fade 100-0\nsound b 16000\nsquare 10 440 fade 100-0\n"


class Refused(unittest.TestCase):
    CASES = [
        ("sounds heard together whose peaks could clip", TWO + "together a b\n"
         "sound c 767\nsquare 10 440 fade 100-0\ntogether a b c\n", "could clip"),
        ("a group naming no sound", TWO + "together a z\n", "no sound 'z'"),
        ("a group of one", TWO + "together a\n", "expected 'together"),
        ("a sound that ends loud", "sound a 100\nsquare 10 440 fade 100-0\n"
         "square 10 440 fade 100-20\n", "must fade to 0%"),
        ("a sound that ends on a rest after a loud part",
         "sound a 100\nsquare 10 440 fade 100-50\nrest 10\n", "must fade to 0%"),
    ]

    def test_each_fault_is_told(self):
        for name, text, message in self.CASES:
            with self.subTest(name):
                with self.assertRaises(make_sounds.SoundError) as caught:
                    make_sounds.parse(text)
                self.assertIn(message, str(caught.exception))

    def test_peaks_just_under_the_limit_pass(self):
        text = TWO.replace("16000", "16383") + "together a b\n"
        self.assertEqual(len(make_sounds.parse(text)), 2)
        # Sounds never heard together may each be loud.
        self.assertEqual(len(make_sounds.parse(TWO.replace("16000", "30000"))), 2)


class Waves(unittest.TestCase):
    def test_a_narrow_pulse_is_centred_and_reaches_its_peak(self):
        # 441 Hz: exactly 100 samples a period, 12 of them high.
        [(_, peak, parts)] = make_sounds.parse("sound a 1000\nsquare 100 441 duty 12% fade 100-0\n")
        parts[0]["fade"] = [1.0, 1.0]  # loudness held, to see the wave itself
        samples = make_sounds.render(peak, parts)
        self.assertEqual(max(samples), 1000)
        # Centred but for rounding; an uncentred pulse is off by three quarters of its peak.
        self.assertLess(abs(sum(samples[:4400]) / 4400), peak * 0.01)

    def test_every_sound_ends_in_silence(self):
        root = os.path.join(os.path.dirname(__file__), "..", "..")
        with open(os.path.join(root, "tools", "sounds.txt")) as f:
            sounds = make_sounds.parse(f.read())
        for name, peak, parts in sounds:
            with self.subTest(name):
                self.assertLess(abs(make_sounds.render(peak, parts)[-1]), peak * 0.01)


if __name__ == "__main__":
    unittest.main()
