// The sound effects through SDL_mixer, which the start-up has opened already.
#include "sound.h"

#include "fulcrum.h"
#include "platform.h"

#include <SDL_mixer.h>
#include <stdio.h>

const char *const sound_names[NUM_SOUNDS] = {"fire",      "hit",       "land",  "crush",
                                             "explosion", "countdown", "level", "letter",
                                             "confirm",   "highscore"};

static Mix_Chunk *chunks[NUM_SOUNDS];
static Uint8 sound_on; // the effects were loaded and the mixer is open

void sound_init(void) {
    char path[PATH_BUFFER_SIZE];
    if (!sound_wanted || !use_sound)
        return;
    // One channel per effect: playing on it again cuts the sound short and starts it over.
    Mix_AllocateChannels(NUM_SOUNDS);
    for (int i = 0; i < NUM_SOUNDS; i++) {
        snprintf(path, PATH_PRINT_LIMIT, "data/sounds/%s.wav", sound_names[i]);
        chunks[i] = Mix_LoadWAV(path);
        if (chunks[i] == NULL)
            fprintf(stderr, "Warning: Couldn't load sound %s: %s\n", path, Mix_GetError());
    }
    sound_on = 1;
}

void sound_play(int effect) {
    if (sound_on && chunks[effect] != NULL) {
        // SDL_mixer would cut the channel itself; the browser's mixer would play both.
        Mix_HaltChannel(effect);
        Mix_PlayChannel(effect, chunks[effect], 0);
    }
}

void sound_shutdown(void) {
    if (!sound_on)
        return;
    Mix_HaltChannel(-1);
    for (int i = 0; i < NUM_SOUNDS; i++) {
        if (chunks[i] != NULL)
            Mix_FreeChunk(chunks[i]);
        chunks[i] = NULL;
    }
    sound_on = 0;
}
