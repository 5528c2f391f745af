// A stand-in for the mixer's effects that notes which ones the game asks for.
#ifndef FAKE_SOUND_H
#define FAKE_SOUND_H

#include "sound.h"

#include <vector>

extern std::vector<int> fake_sounds_played; // each sound_play's effect, in order
extern int fake_sound_inits;                // sound_init calls
extern int fake_sound_shutdowns;            // sound_shutdown calls

#endif
