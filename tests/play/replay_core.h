// The replay's script held in fixed arrays, and the checksums of the play state and of the
// screen that its checkpoints hold. Plain C++ over the C library, since the device build's
// replay (replay_device.cpp) links it as the desktop's (replay.cpp) does.
#ifndef REPLAY_CORE_H
#define REPLAY_CORE_H

#include "fulcrum.h"

#include <stdint.h>

const int REPLAY_DRAINS = 4096;
const int REPLAY_EVENTS = 16384;

struct replay_drain {
    int frame; // the game's frame_count as the drain begins
    int sub;   // 0 the frame's own drain, 1 and 2 a tip-over's
    int first; // its events: events[first] to events[first + count - 1]
    int count;
};

// About 400 KB: keep it in static storage.
struct replay_script {
    unsigned seed;                      // srand() before the game starts
    replay_drain drains[REPLAY_DRAINS]; // in the order of play
    int num_drains;
    SDL_Event events[REPLAY_EVENTS];
    int num_events;
};

void replay_clear(replay_script *s); // seed 1, no drains
// Reads a script of seed and at lines (script.h); 0 with the error (file and line) when it
// cannot.
int replay_read(replay_script *s, const char *path, char *error, int size);
// Adds an event to the drain of a frame, which must not come before the last drain added;
// 0 when it does or when the script is full.
int replay_add(replay_script *s, int frame, int sub, const SDL_Event *e);
// The script as a file: its comments, its seed, an at line for each drain with events.
int replay_write(const replay_script *s, const char *path, const char *const *comments,
                 int num_comments);
const replay_drain *replay_find(const replay_script *s, int frame, int sub);
int replay_last_frame(const replay_script *s); // 0 without drains

// Which drain of its frame is beginning: called as each drain begins, with the game's
// frame_count, it gives 0 for a frame's first drain, 1 and 2 for a tip-over's.
struct replay_counter {
    int frame; // -1 before the first drain
    int sub;
};
void replay_counter_start(replay_counter *c);
int replay_count_drain(replay_counter *c, int frame);

uint64_t play_state_hash(const loop_state *s);
uint64_t screen_hash(void);
uint64_t pictures_hash(void); // the picture files under data/images/
// A checkpoint line: frame, the two checksums, and the score and level for the reader.
void checkpoint_text(const loop_state *s, char *line, int size);

#endif
