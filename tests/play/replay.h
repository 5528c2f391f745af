// Replays of recorded input: the run that feeds a script (replay_core.h, in the format of
// tests/harness/script.h: seed and at lines) to the game loop frame by frame on the harness.
#ifndef REPLAY_H
#define REPLAY_H

#include "harness.h"
#include "replay_core.h"

#include <string>
#include <vector>

// What a run went through, counted frame by frame.
struct replay_tally {
    int frames = 0;
    int hits = 0;          // frames in which the score grew
    int level_ups = 0;     // frames in which the level rose
    int crushes = 0;       // frames in which the cannon was destroyed
    int tip_overs = 0;     // frames with a tip-over sequence
    int highest_level = 1; // the level reached
};

std::string checkpoint_line(const loop_state *s);

// Plays the script from start_game until the game ends or max_frames have run. Calls
// on_frame after every frame; `decide`, when given, is asked at every drain for events of
// its own, which are added to the script and to the batch (the recording tool plays this way).
typedef void (*decide_fn)(const loop_state *s, int frame, int sub, std::vector<SDL_Event> &out);
replay_tally run_replay(replay_script *script, int max_frames,
                        void (*on_frame)(const loop_state *s, void *ctx), void *ctx,
                        decide_fn decide = nullptr);

#endif
