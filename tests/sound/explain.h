// A recording of the game's sound explained as the sum of its effects' own waveforms: the
// comparison of every recording test, on the desktop (recording.cpp) and on the emulated
// handheld (wav_check.cpp).
#ifndef FF_EXPLAIN_H
#define FF_EXPLAIN_H

#include <stddef.h>

#include <string>
#include <vector>

// Sample frames per mixer callback, as the game opens the audio: effects begin on its
// boundaries.
const int EXPLAIN_BUFFER = 1024;

// The game's sound_stop_tails among the effects, seen where it cuts something short.
const int STOP_TAILS = -1;

// The waves: the effects' own in their order, then the shot's variants, which play on the
// shot's channel in its place.
extern const char *const fire_variants[2];
extern const int NUM_WAVES;
// The order the shots take the variants in (0 the shot's own wave).
extern const int fire_order[6];
int channel_of(int wave); // the effect whose channel a wave plays on
std::string wave_name(int wave);
// Every wave's samples from data/sounds/, in wave order; an empty one where a file is missing.
std::vector<std::vector<short>> read_waves(void);

struct placed {
    int effect;      // a wave, or STOP_TAILS
    long start, end; // in sample frames of the recording
};

// 16-bit little-endian samples of a file from byte skip on; empty when it cannot be read.
std::vector<short> read_samples(const std::string &path, size_t skip);

std::string effect_name(int effect);

// Explains one channel of a recording as effects begun at buffer boundaries (counted from its
// first sample), one, two or three at a time, maybe after a stop of the tails; waves[e] is
// wave e's waveform (read_waves). Fills found and returns "", or returns where no such explanation
// fits.
std::string explain(const std::vector<short> &left, const std::vector<std::vector<short>> &waves,
                    std::vector<placed> &found);

#endif
