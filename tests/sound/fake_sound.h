// A stand-in for the mixer's effects that notes which ones the game asks for.
#ifndef FAKE_SOUND_H
#define FAKE_SOUND_H

#include "sound.h"

#include <vector>

// Each sound_play's effect in order, with sound_stop_tails as FAKE_SOUND_STOP_TAILS among them.
const int FAKE_SOUND_STOP_TAILS = -1;
// sound_hold(1) and sound_hold(0) among them too.
const int FAKE_SOUND_HELD = -2;
const int FAKE_SOUND_RELEASED = -3;
extern std::vector<int> fake_sounds_played;
extern int fake_sound_inits;     // sound_init calls
extern int fake_sound_shutdowns; // sound_shutdown calls

#endif
