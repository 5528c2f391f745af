// The one way the tests and ff-run play by rule: an autopilot that shoots weights, keeps the
// board level, and now and then tips the board over on purpose, parks the cannon under a
// falling weight or just hammers the keys and the mouse; or, set to one mode, hunts the
// falling weights or keeps out of their way. Its choices come from a seeded generator of its
// own, so a run is the same every time and the game's rand() sequence is left alone. It
// presses the keys of the build whose profile it is linked with.
#ifndef PILOT_H
#define PILOT_H

#include "fulcrum.h"

#include <stdint.h>
#include <vector>

// xorshift64*: small, fast and good enough to pick inputs.
struct xorshift {
    uint64_t state;
    uint64_t next(void);
    int below(int n);          // 0 to n - 1
    int range(int lo, int hi); // lo to hi, both included
    bool chance(int percent);  // true percent times out of 100
};
void xorshift_seed(xorshift *rng, uint64_t seed);

enum pilot_mode {
    PILOT_PLAY,  // shoot weights, keep the board level
    PILOT_TIP,   // hold the cannon at one end until the board tips over
    PILOT_CRASH, // stand under a falling weight and let it hit the cannon
    PILOT_NOISE, // random presses, releases, mouse motion and clicks
    // Set by pilot_set_mode only, never picked by the pilot itself:
    PILOT_HUNT,  // under the lowest falling weight, and fire there
    PILOT_DODGE, // to the column farthest from every falling weight
    PILOT_MODES
};
const int PILOT_FOREVER = 1 << 30; // frames: a mode kept for the whole run

struct pilot {
    xorshift rng;
    int mode;
    int mode_frames;  // frames left in this mode
    bool use_keys;    // steer with the move keys (else with the mouse) in this stretch
    int side;         // PILOT_TIP: -1 left end, 1 right end
    int peak_tilt;    // PILOT_TIP: the largest |teeter| seen so far
    int crash_target; // PILOT_CRASH: the weight to stand under, -1 none yet
    int overshoot;    // PILOT_PLAY: columns past a cannon limit to aim at now and then, 0 none
    bool shared_keys; // only keys that both builds read alike (set after pilot_start)
    int mode_counts[PILOT_MODES];
};

void pilot_start(pilot *p, uint64_t seed);
// Puts the pilot in a mode for the given number of frames; after them it picks modes itself.
void pilot_set_mode(pilot *p, int mode, int frames);

// The events of one frame's drain. s is the game loop's state as the frame begins; with a null
// s the pilot steers with the mouse only, since it cannot see which keys the loop holds.
void pilot_frame_events(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch);

// Events for the drains of a tip-over sequence: none that may end the game.
void pilot_tip_over_events(pilot *p, std::vector<SDL_Event> &batch);

#endif
