// The game's sound effects. Only --sound makes them heard; without it none of these calls
// touches SDL or the mixer, or opens a file.
#ifndef SOUND_H
#define SOUND_H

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
// Stops and frees the effects; before SDL_Quit.
void sound_shutdown(void);

#endif
