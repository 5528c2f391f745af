// Helpers for the play tests: a game started on the fake clock, frames run one at a time with
// their scripted events, the keys of the build under test and small playfields set up by hand.
#ifndef PLAY_SUPPORT_H
#define PLAY_SUPPORT_H

#include "harness.h"

#include <gtest/gtest.h>

#include <vector>

// The keys of the build this program was compiled for, and the other build's keys, which
// must do nothing here.
extern const std::vector<SDLKey> left_keys;
extern const std::vector<SDLKey> right_keys;
extern const std::vector<SDLKey> fire_keys;
extern const std::vector<SDLKey> foreign_keys;

// A game started afresh for every test: start_game has run, the clock stands at 0 and rand()
// is seeded, so every test starts from the same numbers.
class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Runs one frame; its drain delivers the given events.
    void frame(const std::vector<SDL_Event> &events = {});
    void frames(int n);

    // While set, the board is levelled before every frame, so a long run of cannon motion
    // never tips it over.
    bool hold_level = false;
    loop_state s;
};

// Every weight destroyed but weight 0, which falls from far above and will not arrive in any
// test's lifetime: no release tick frees a weight, nothing lands and the level never ends.
void quiet_weights(void);

// The boxes of the play rules as left, width, top, height; right = left + width and
// bottom = top + height are part of the box.
struct box {
    int x, w, y, h;
};
box ball_box(const loop_state *s);
box weight_box(int i);
box cannon_band(void); // the wheels' band above the board

// shot_x for a ball whose box starts at screen column left.
int shot_x_for_left(int left);

int count_particles(int kind);
int count_weights(bool (*pred)(const monster_type &m));
bool is_hanging(const monster_type &m);
bool is_falling(const monster_type &m);
bool is_landed(const monster_type &m);

#endif
