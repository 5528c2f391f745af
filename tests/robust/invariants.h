// What must hold after every frame of play, whatever the input was.
#ifndef ROBUST_INVARIANTS_H
#define ROBUST_INVARIANTS_H

#include "fulcrum.h"

#include <string>

// Noted as a frame begins, for the rules that tie one frame to the next.
struct frame_start {
    int score;
    int level;
    int player_exploding; // 0: the frame runs the update
    int updates;          // harness_updates
    Uint32 now;           // harness_now
};
frame_start note_frame_start(void);

// The state on its own: the ranges of the globals and of the loop's record, the weights, the
// particles, the board and the rectangles of the last flush. "" when it all holds, else what
// broke first.
std::string check_state(const loop_state &s);

// check_state, then what one frame may change: the score only grows, by hits worth the level;
// the level grows by one at most; one flush and 16 ms at least per frame; one drain, or three
// with a tip-over; the cannon past a limit for one updated frame at most (beyond_streak carries
// the count from frame to frame); the game goes on, since nothing asked it to end.
std::string check_frame(const frame_start &before, const loop_state &s, int drains,
                        int *beyond_streak);

#endif
