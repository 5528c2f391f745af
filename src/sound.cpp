// The audio device and the sound effects through SDL_mixer.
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

int sound_open(int frequency, Uint16 format, int channels, int chunk_size) {
    if (SDL_Init(SDL_INIT_AUDIO) < 0)
        return SOUND_NO_AUDIO;
    if (Mix_OpenAudio(frequency, format, channels, chunk_size) < 0)
        return SOUND_NO_MIXER;
    return SOUND_OPENED;
}

void sound_init(void) {
    char path[PATH_BUFFER_SIZE];
    if (!sound_wanted || !use_sound)
        return;
    // One channel per effect: playing on it again cuts the sound short and starts it over.
    Mix_AllocateChannels(NUM_SOUNDS);
    for (int i = 0; i < NUM_SOUNDS; i++) {
        snprintf(path, PATH_PRINT_LIMIT, "data/sounds/%s.wav", sound_names[i]);
        // Opened apart, so that a missing file is told as such and not as the mixer's NULL.
        SDL_RWops *rw = SDL_RWFromFile(path, "rb");
        chunks[i] = rw != NULL ? Mix_LoadWAV_RW(rw, 1) : NULL;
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

void sound_stop_tails(void) {
    if (!sound_on)
        return;
    for (int i = 0; i < NUM_SOUNDS; i++)
        if (i != SOUND_CONFIRM)
            Mix_HaltChannel(i);
}

void sound_hold(int held) {
    if (!sound_on)
        return;
    if (held)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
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
