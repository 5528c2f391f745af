// The game's audio device and sound effects. The start-up opens the device whether or not
// --sound is given; only --sound makes the effects heard, and without it none of the effects'
// calls touches SDL or the mixer, or opens a file.
#ifndef SOUND_H
#define SOUND_H

#include <SDL.h>

// What sound_open did: the device is open, or the step that failed (SDL_GetError says why).
enum sound_open_result { SOUND_OPENED, SOUND_NO_AUDIO, SOUND_NO_MIXER };

// Starts SDL's audio (SDL_Init(SDL_INIT_AUDIO)), then opens the mixer's device with these
// arguments (Mix_OpenAudio); the second step only when the first worked.
int sound_open(int frequency, Uint16 format, int channels, int chunk_size);

enum sound_effect {
    SOUND_FIRE,       // the ball leaves the cannon
    SOUND_HIT,        // a weight shot down
    SOUND_LAND,       // a weight reaches the board
    SOUND_CRUSH,      // a weight falls on the cannon
    SOUND_EXPLOSION,  // the board tips onto a detonator
    SOUND_COUNTDOWN,  // each number of the countdown after it
    SOUND_LEVEL,      // a new level begins
    SOUND_LETTER,     // a letter stepped on the initials page
    SOUND_CONFIRM,    // a letter confirmed on the initials page
    SOUND_HIGH_SCORE, // the initials page opens on a new high score
    NUM_SOUNDS
};

extern const char *const sound_names[NUM_SOUNDS]; // data/sounds/NAME.wav

// Loads every effect once the mixer is open (use_sound). A file that cannot be loaded gets one
// warning line and stays silent; nothing here makes the start-up fail.
void sound_init(void);
// Starts an effect on its own channel: a repeat restarts it rather than playing twice.
void sound_play(int effect);
// Silences every effect still playing, so that no tail of one page rings into the next; all
// but a confirm, which answers the very key that leaves the initials page.
void sound_stop_tails(void);
// Holds every effect where it is (1), or lets them ring on from there (0): a paused game.
void sound_hold(int held);
// Stops and frees the effects; before SDL_Quit.
void sound_shutdown(void);

#endif
