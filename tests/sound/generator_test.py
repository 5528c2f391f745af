#!/usr/bin/env python3
"""tools/make_sounds.py's checks on a description: what it refuses, and the waves it makes."""
import math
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
        ("a variant louder than the sound it stands in for",
         TWO + "sound a-2 16001\nsquare 10 440 fade 100-0\n", "variant of 'a'"),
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


ROOT = os.path.join(os.path.dirname(__file__), "..", "..")


def described(with_peaks=False):
    """{name: samples} of every sound in tools/sounds.txt; or {name: (PEAK, samples)}."""
    with open(os.path.join(ROOT, "tools", "sounds.txt")) as f:
        sounds = make_sounds.parse(f.read())
    return {name: (peak, make_sounds.render(peak, parts)) if with_peaks else
            make_sounds.render(peak, parts) for name, peak, parts in sounds}


def rms(samples):
    return math.sqrt(sum(x * x for x in samples) / len(samples))


def crossings(samples, window=441):
    """Zero crossings in each 10 ms: a pitched sweep falls steadily, noise stays high."""
    return [sum((samples[i + k] >= 0) != (samples[i + k + 1] >= 0) for k in range(window - 1))
            for i in range(0, len(samples) - window, window)]


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    return cov / math.sqrt(sum((x - ma) ** 2 for x in a) * sum((y - mb) ** 2 for y in b))


class Waves(unittest.TestCase):
    def test_a_narrow_pulse_is_centred_and_reaches_its_peak(self):
        # 441 Hz: exactly 100 samples a period, 12 of them high.
        [(_, peak, parts)] = make_sounds.parse("sound a 1000\nsquare 100 441 duty 12% fade 100-0\n")
        parts[0]["fade"] = [1.0, 1.0]  # loudness held, to see the wave itself
        samples = make_sounds.render(peak, parts)
        self.assertEqual(max(samples), 1000)
        # Centred but for rounding; an uncentred pulse is off by three quarters of its peak.
        self.assertLess(abs(sum(samples[:4400]) / 4400), peak * 0.01)

    def test_a_sound_and_a_part_after_a_rest_rise_from_silence(self):
        # 100 Hz: the square stays on one side for 220 samples, longer than the rise.
        [(_, peak, parts)] = make_sounds.parse(
            "sound a 1000\nsquare 20 100 duty 50% fade 100-100\nrest 5\n"
            "square 200 100 duty 50% fade 100-0\n")
        samples = make_sounds.render(peak, parts)
        second = 882 + 220
        self.assertEqual(samples[second - 1], 0)  # the rest
        for start in (0, second):
            with self.subTest(start=start):
                rise = [abs(x) for x in samples[start:start + make_sounds.ATTACK + 1]]
                self.assertEqual(rise[0], 0)
                # Half way up, half the amplitude; at the end of the rise, all of it.
                self.assertAlmostEqual(rise[make_sounds.ATTACK // 2], 500, delta=25)
                self.assertGreaterEqual(rise[-1], 990)
                self.assertEqual(rise, sorted(rise))
        self.assertTrue(1.0 <= make_sounds.ATTACK_MS <= 2.0)

    def test_no_sound_starts_with_a_click(self):
        attack = make_sounds.ATTACK
        for name, (peak, samples) in described(with_peaks=True).items():
            with self.subTest(name):
                self.assertEqual(samples[0], 0)
                # Within the rise a step is at most a swing from one side to the other of the
                # amplitude reached so far; a sound that began at full scale jumps by its peak.
                for k in range(attack):
                    self.assertLessEqual(abs(samples[k + 1] - samples[k]),
                                         2 * peak * (k + 1) / attack + 1, k)

    def test_the_explosion_is_the_loudest_in_peak_and_rms_and_unlike_the_crush(self):
        sounds = described()
        boom = sounds["explosion"]
        for name, samples in sounds.items():
            if name == "explosion":
                continue
            with self.subTest(name):
                self.assertGreater(max(map(abs, boom)), max(map(abs, samples)))
                self.assertGreater(rms(boom), rms(samples))
        # The crush sweeps a buzz down before its noise; the explosion knocks low and then is
        # noise throughout: their crossing counts go their own ways.
        self.assertLess(correlation(crossings(boom), crossings(sounds["crush"])), 0.5)

    def test_the_fire_variants_differ_and_stay_a_chirp_like_the_first(self):
        sounds = described()
        variants = [n for n in sounds if n.startswith("fire-")]
        self.assertGreaterEqual(len(variants), 2)
        fire = sounds["fire"]
        for name in variants:
            with self.subTest(name):
                self.assertNotEqual(sounds[name], fire)
                self.assertLess(abs(len(sounds[name]) - len(fire)), len(fire) * 0.15)
                self.assertLess(abs(rms(sounds[name]) - rms(fire)), rms(fire) * 0.1)

    def test_every_sound_ends_in_silence(self):
        root = os.path.join(os.path.dirname(__file__), "..", "..")
        with open(os.path.join(root, "tools", "sounds.txt")) as f:
            sounds = make_sounds.parse(f.read())
        for name, peak, parts in sounds:
            with self.subTest(name):
                self.assertLess(abs(make_sounds.render(peak, parts)[-1]), peak * 0.01)


if __name__ == "__main__":
    unittest.main()
