// The recordings' one comparison with the effects' own waveforms (data/sounds/*.wav): see
// explain.h.
#include "explain.h"

#include "fulcrum.h"
#include "sound.h"

#include <stdio.h>

#include <algorithm>

// Rebuilds a recorded channel from known waveforms, one buffer at a time, by exact integer
// comparison. The waves are loaded from disk, and explain() keeps a running sum of those placed so
// far, written ahead to each one's end. A buffer that already equals the sum needs nothing new;
// otherwise the first combination of starts and cuts that matches is taken for good, with no
// backtracking. The placements in found also serve as state, since later buffers look there for
// what is still sounding.
std::vector<short> read_samples(const std::string &path, size_t skip) {
    std::vector<short> v;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return v;
    fseek(f, (long)skip, SEEK_SET);
    unsigned char b[2];
    // An odd last byte is dropped. Bytes FE FF give 65534, which the cast turns into -2.
    while (fread(b, 1, 2, f) == 2)
        v.push_back((short)(b[0] | b[1] << 8));
    fclose(f);
    return v;
}

// The extern declarations in explain.h give these constants external linkage, which a const at
// this level lacks by default.
const char *const fire_variants[2] = {"fire-2", "fire-3"};
const int NUM_WAVES = NUM_SOUNDS + 2;
const int fire_order[6] = {0, 1, 0, 2, 1, 2};

int channel_of(int wave) {
    return wave < NUM_SOUNDS ? wave : SOUND_FIRE;
}

std::string wave_name(int wave) {
    return wave < NUM_SOUNDS ? sound_names[wave] : fire_variants[wave - NUM_SOUNDS];
}

std::vector<std::vector<short>> read_waves(void) {
    std::vector<std::vector<short>> waves;
    // 44 bytes is a WAV header with the data chunk straight after it; any extra chunk before the
    // data would be read as samples.
    for (int e = 0; e < NUM_WAVES; e++)
        waves.push_back(read_samples("data/sounds/" + wave_name(e) + ".wav", 44));
    return waves;
}

std::string effect_name(int effect) {
    // STOP_TAILS is -1, so it must be caught before wave_name() uses it as an index.
    return effect == STOP_TAILS ? "stop" : wave_name(effect);
}

std::string explain(const std::vector<short> &left, const std::vector<std::vector<short>> &waves,
                    std::vector<placed> &found) {
    long n = (long)left.size();
    std::vector<int> mix(n, 0);
    auto playing = [&](int wave, long at) -> placed * {
        for (placed &p : found)
            if (p.effect != STOP_TAILS && channel_of(p.effect) == channel_of(wave) &&
                p.start < at && p.end > at)
                return &p;
        return nullptr;
    };
    auto tails = [&](long at) {
        std::vector<placed *> v;
        for (int e = 0; e < NUM_SOUNDS; e++)
            if (placed *p = e != SOUND_CONFIRM ? playing(e, at) : nullptr)
                v.push_back(p);
        return v;
    };
    // What the buffer at `at` would hold with these effects begun there; a repeat cuts the
    // sound short, and so does a stop, every sound but a confirm.
    auto fits = [&](const std::vector<int> &set, long at, bool stop) {
        long end = std::min(n, at + EXPLAIN_BUFFER);
        std::vector<placed *> cut = stop ? tails(at) : std::vector<placed *>();
        if (!stop)
            for (int e : set)
                if (placed *p = playing(e, at))
                    cut.push_back(p);
        for (long i = at; i < end; i++) {
            long v = mix[i];
            for (placed *p : cut)
                if (i < p->end)
                    v -= waves[p->effect][i - p->start];
            for (int e : set)
                if (i - at < (long)waves[e].size())
                    v += waves[e][i - at];
            // The sum is never clamped to 16 bits, so a buffer the mixer clipped fits nothing.
            if (v != left[i])
                return false;
        }
        return true;
    };
    // Two waves of one channel never begin together.
    std::vector<std::vector<int>> sets;
    for (int a = 0; a < NUM_WAVES; a++) {
        sets.push_back({a});
        for (int b = a + 1; b < NUM_WAVES; b++) {
            if (channel_of(b) == channel_of(a))
                continue;
            sets.push_back({a, b});
            for (int c = b + 1; c < NUM_WAVES; c++)
                if (channel_of(c) != channel_of(a) && channel_of(c) != channel_of(b))
                    sets.push_back({a, b, c});
        }
    }
    for (long at = 0; at < n; at += EXPLAIN_BUFFER) {
        long end = std::min(n, at + EXPLAIN_BUFFER);
        bool same = true;
        for (long i = at; i < end && same; i++)
            same = mix[i] == left[i];
        // An effect whose first buffer is all zeros goes unnoticed here.
        if (same)
            continue;
        const std::vector<int> *hit = nullptr;
        static const std::vector<int> none;
        bool stop = false;
        // Starts alone are tried first, so a stop is reported only where they cannot explain the
        // buffer; a bare stop then comes before a stop with starts.
        for (int with_stop = 0; with_stop < 2 && hit == nullptr; with_stop++) {
            if (with_stop && fits(none, at, true))
                hit = &none;
            for (size_t k = 0; k < sets.size() && hit == nullptr; k++)
                if (fits(sets[k], at, with_stop))
                    hit = &sets[k];
            stop = with_stop;
        }
        if (hit == nullptr)
            return "the buffer at sample " + std::to_string(at) + " (" +
                   std::to_string(at * 1000 / 44100) + " ms) is no sum of the effects";
        std::vector<placed *> cut;
        if (stop) {
            cut = tails(at);
        } else {
            for (int e : *hit)
                if (placed *p = playing(e, at))
                    cut.push_back(p);
        }
        for (placed *old : cut) {
            // Takes out the whole remainder, not just this buffer's part, or later buffers would
            // still expect the old sound.
            for (long i = at; i < std::min(n, old->end); i++)
                mix[i] -= waves[old->effect][i - old->start];
            // playing() wants an end after at, so this sound can't be cut twice.
            old->end = at;
        }
        if (stop)
            found.push_back({STOP_TAILS, at, at}); // after the cuts: it may move what they point at
        for (int e : *hit) {
            placed p = {e, at, at + (long)waves[e].size()};
            for (long i = at; i < std::min(n, p.end); i++)
                mix[i] += waves[e][i - at];
            found.push_back(p);
        }
    }
    return "";
}
