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

// The shot takes turns with its variants (data/sounds/fire-2.wav...), in an order of its own:
// the game's rand() is not touched, its sequence being part of the play.
static const char *const fire_variant_names[] = {"fire-2", "fire-3"};
static const int FIRE_VARIANTS = 1 + sizeof fire_variant_names / sizeof fire_variant_names[0];
static const Uint8 fire_order[] = {0, 1, 0, 2, 1, 2};
static Mix_Chunk *fire_chunks[FIRE_VARIANTS]; // 0 is chunks[SOUND_FIRE]
static unsigned fires;

// data/sounds/NAME.wav, or null after one warning line.
static Mix_Chunk *load_effect(const char *name) {
    char path[PATH_BUFFER_SIZE];
    snprintf(path, PATH_PRINT_LIMIT, "data/sounds/%s.wav", name);
    // Opened apart, so that a missing file is told as such and not as the mixer's NULL.
    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    Mix_Chunk *chunk = rw != NULL ? Mix_LoadWAV_RW(rw, 1) : NULL;
    if (chunk == NULL)
        fprintf(stderr, "Warning: Couldn't load sound %s: %s\n", path, Mix_GetError());
    return chunk;
}

int sound_open(int frequency, Uint16 format, int channels, int chunk_size) {
    if (SDL_Init(SDL_INIT_AUDIO) < 0)
        return SOUND_NO_AUDIO;
    if (Mix_OpenAudio(frequency, format, channels, chunk_size) < 0)
        return SOUND_NO_MIXER;
    return SOUND_OPENED;
}

void sound_init(void) {
    if (!sound_wanted || !use_sound)
        return;
    // One channel per effect: playing on it again cuts the sound short and starts it over.
    Mix_AllocateChannels(NUM_SOUNDS);
    for (int i = 0; i < NUM_SOUNDS; i++)
        chunks[i] = load_effect(sound_names[i]);
    fire_chunks[0] = chunks[SOUND_FIRE];
    for (int i = 1; i < FIRE_VARIANTS; i++)
        fire_chunks[i] = load_effect(fire_variant_names[i - 1]);
    fires = 0;
    sound_on = 1;
}

void sound_play(int effect) {
    Mix_Chunk *chunk = sound_on ? chunks[effect] : NULL;
    if (chunk != NULL && effect == SOUND_FIRE) {
        Mix_Chunk *variant = fire_chunks[fire_order[fires++ % sizeof fire_order]];
        if (variant != NULL) // a variant that failed to load leaves its turns to the first
            chunk = variant;
    }
    if (chunk != NULL) {
        // SDL_mixer would cut the channel itself; the browser's mixer would play both.
        Mix_HaltChannel(effect);
        Mix_PlayChannel(effect, chunk, 0);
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
    for (int i = 1; i < FIRE_VARIANTS; i++) {
        if (fire_chunks[i] != NULL)
            Mix_FreeChunk(fire_chunks[i]);
        fire_chunks[i] = NULL;
    }
    fire_chunks[0] = NULL;
    sound_on = 0;
}
