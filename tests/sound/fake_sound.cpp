// Linked in place of src/layer/sound.cpp: no device is opened, nothing is loaded or played, every
// request is noted.
#include "fake_sound.h"

#include "harness.h"

#include <stdio.h>

std::vector<int> fake_sounds_played;
int fake_sound_inits;
int fake_sound_shutdowns;

// The device's two steps go into the harness's start-up log, which can refuse either.
int sound_open(int frequency, Uint16 format, int channels, int chunk_size) {
    if (harness_log("audio"))
        return SOUND_NO_AUDIO;
    char mixer[96];
    snprintf(mixer, sizeof mixer, "mixer(%d Hz, format 0x%04x, %d channels, %d a chunk)", frequency,
             format, channels, chunk_size);
    if (harness_log(mixer))
        return SOUND_NO_MIXER;
    return SOUND_OPENED;
}

void sound_init(void) {
    fake_sound_inits++;
}

void sound_play(int effect) {
    fake_sounds_played.push_back(effect);
}

void sound_stop_tails(void) {
    fake_sounds_played.push_back(FAKE_SOUND_STOP_TAILS);
}

void sound_hold(int held) {
    fake_sounds_played.push_back(held ? FAKE_SOUND_HELD : FAKE_SOUND_RELEASED);
}

void sound_shutdown(void) {
    fake_sound_shutdowns++;
}
