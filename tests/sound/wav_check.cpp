// What the emulated handheld's sound card played, as QEMU's wav audio backend wrote it
// (tests/device/boot/): the game's effects and nothing else, or silence.
//
//   sound_wav_check FILE.wav silent
//   sound_wav_check FILE.wav EFFECT...
//
// silent: no sample but 0 (or none at all). EFFECT...: the recording, 16-bit stereo at 44100
// Hz with both channels alike, is the sum of the effects' own waveforms (explain.h) and holds
// each effect named, as often as it is named. The card starts playing before the program's
// first buffer reaches it, so buffers are counted from where the first effect begins.
#include "explain.h"
#include "fulcrum.h"
#include "sound.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

static int fail(const std::string &why) {
    fprintf(stderr, "FAIL: %s\n", why.c_str());
    return 1;
}

static unsigned little(const unsigned char *p, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = v << 8 | p[i];
    return v;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: sound_wav_check FILE.wav silent|EFFECT...\n");
        return 2;
    }
    std::string path = argv[1];
    unsigned char header[44];
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return fail("cannot open " + path);
    size_t got = fread(header, 1, sizeof header, f);
    fclose(f);
    if (got != sizeof header || memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4))
        return fail(path + ": not a WAV file");
    unsigned channels = little(header + 22, 2), rate = little(header + 24, 4);
    unsigned bits = little(header + 34, 2);
    if (channels != 2 || rate != 44100 || bits != 16 || memcmp(header + 36, "data", 4) != 0)
        return fail(path + ": " + std::to_string(channels) + " channels, " + std::to_string(rate) +
                    " Hz, " + std::to_string(bits) + " bits; not 16-bit stereo at 44100 Hz");
    std::vector<short> raw = read_samples(path, sizeof header);
    std::vector<short> left;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        if (raw[i] != raw[i + 1])
            return fail("the channels differ at sample " + std::to_string(i / 2));
        left.push_back(raw[i]);
    }
    size_t first = 0;
    while (first < left.size() && left[first] == 0)
        first++;
    if (strcmp(argv[2], "silent") == 0) {
        if (first < left.size())
            return fail("sound at sample " + std::to_string(first) + " of " +
                        std::to_string(left.size()));
        printf("%zu sample frames, all zero\n", left.size());
        return 0;
    }
    if (first == left.size())
        return fail(std::to_string(left.size()) + " sample frames, all zero: nothing heard");

    std::vector<std::vector<short>> waves = read_waves();
    for (int e = 0; e < NUM_WAVES; e++)
        if (waves[e].empty())
            return fail("cannot read data/sounds/" + wave_name(e) + ".wav");
    // The first effect begins at the first sound less its own leading zeros: each effect's
    // start puts the buffers' boundaries somewhere else.
    std::vector<placed> found;
    std::string why = "no effect begins where the sound does";
    for (int e = 0; e < NUM_WAVES && !why.empty(); e++) {
        size_t zeros = 0;
        while (zeros < waves[e].size() && waves[e][zeros] == 0)
            zeros++;
        if (zeros > first)
            continue;
        long start = (long)(first - zeros);
        long pad = (EXPLAIN_BUFFER - start % EXPLAIN_BUFFER) % EXPLAIN_BUFFER;
        std::vector<short> aligned(pad, 0);
        aligned.insert(aligned.end(), left.begin(), left.end());
        found.clear();
        std::string tried = explain(aligned, waves, found);
        if (tried.empty()) {
            why = "";
            for (placed &p : found) {
                p.start -= pad;
                p.end -= pad;
            }
        } else if (e == 0 || why.find("no effect") == 0) {
            why = tried + " (buffers counted from sample " + std::to_string(start) + ")";
        }
    }
    if (!why.empty())
        return fail(why);
    int failures = 0;
    std::vector<bool> used(found.size(), false);
    for (int a = 2; a < argc; a++) {
        bool matched = false;
        for (size_t i = 0; i < found.size() && !matched; i++)
            if (!used[i] && effect_name(found[i].effect) == argv[a])
                used[i] = matched = true;
        if (!matched)
            failures += fail(std::string(argv[a]) + " missing from the recording");
    }
    for (size_t i = 0; i < found.size(); i++)
        printf("%-9s at %6ld ms%s\n", effect_name(found[i].effect).c_str(),
               found[i].start * 1000 / 44100, used[i] ? "" : " (not asked for)");
    printf("%zu sample frames, %zu effects\n", left.size(), found.size());
    return failures == 0 ? 0 : 1;
}
