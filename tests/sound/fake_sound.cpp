// Linked in place of src/sound.cpp: nothing is loaded or played, every request is noted.
#include "fake_sound.h"

std::vector<int> fake_sounds_played;
int fake_sound_inits;
int fake_sound_shutdowns;

void sound_init(void) {
    fake_sound_inits++;
}

void sound_play(int effect) {
    fake_sounds_played.push_back(effect);
}

void sound_shutdown(void) {
    fake_sound_shutdowns++;
}
