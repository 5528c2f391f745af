// The game loop as a whole: what ends a game and what game() returns, the frame that ends
// still running to its end, and the pacing of frames on the 32-bit tick counter.
#include "play_support.h"

#include <string.h>

struct ending_case {
    const char *what;
    std::vector<SDL_Event> batch; // delivered in frame 5
    int result;
    int frames; // frames played; a game that goes on is ended by Escape in frame 9
};

TEST(GameLoop, EscapeGoesBackAndQuitOrAltF4QuitsTheProgram) {
    harness_start();
    const ending_case cases[] = {
        {"Escape", {key_down(SDLK_ESCAPE)}, 0, 5},
        {"quit event", {quit_event()}, 1, 5},
        {"left Alt+F4", {key_down(SDLK_F4, KMOD_LALT)}, 1, 5},
        {"right Alt+F4", {key_down(SDLK_F4, KMOD_RALT)}, 1, 5},
        {"F4 without Alt", {key_down(SDLK_F4, KMOD_LCTRL)}, 0, 9},
        {"Escape released", {key_up(SDLK_ESCAPE)}, 0, 9},
        {"a quit is not taken back by a later Escape", {quit_event(), key_down(SDLK_ESCAPE)}, 1, 5},
        {"Escape then Alt+F4", {key_down(SDLK_ESCAPE), key_down(SDLK_F4, KMOD_LALT)}, 1, 5},
        {"a mouse button", {mouse_button_down(), mouse_button_up()}, 0, 9},
    };
    for (const auto &c : cases) {
        harness_reset();
        harness_idle(4);
        harness_script(c.batch);
        harness_idle(3);
        harness_script({key_down(SDLK_ESCAPE)});
        EXPECT_EQ(game(), c.result) << c.what;
        EXPECT_EQ(harness_drains(), c.frames) << c.what;
        // The last frame ran to its end: its rectangles went out and it was paced.
        EXPECT_EQ(harness_updates, c.frames) << c.what;
        EXPECT_EQ(harness_slept, 16u * c.frames) << c.what;
        EXPECT_EQ(harness_forced_quits, 0) << c.what;
    }
}

class Loop : public PlayTest {};

TEST_F(Loop, TheFrameThatEndsTheGameStillPlays) {
    quiet_weights();
    frame({key_down(right_keys[0])});
    frame({key_down(SDLK_ESCAPE), key_down(fire_keys[0])});
    EXPECT_EQ(s.done, 1);
    EXPECT_EQ(s.quit, 0);
    EXPECT_EQ(s.shot_active, 1) << "the update of the last frame fired";
    EXPECT_EQ(cannon_x, 1) << "and moved the cannon";
}

// What a long game may leave behind: a high level and score, a steep board, the cannon down
// away from the centre, weights in every state and debris in every slot.
static void leave_a_played_game(void) {
    score = 4321;
    level = 17;
    teeter = -999;
    cannon_x = 88;
    player_exploding = 40;
    wheel_frame = 2;
    for (int i = 0; i < NUM_MONSTERS; i++)
        monsters[i] = monster_type{(Uint8)(i % 2), (Uint8)(i % 3 == 0), -5 - i, 300 + i, 1};
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        explosion[i] = explosion_type{i + 1, i % 2, i, i, 1, 1};
}

static void expect_fresh_playfield(const monster_type *hanging) {
    EXPECT_EQ(level, 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(teeter, 0);
    EXPECT_EQ(cannon_x, 0);
    EXPECT_EQ(player_exploding, 0);
    EXPECT_EQ(wheel_frame, 0);
    for (int i = 0; i < NUM_MONSTERS; i++) {
        EXPECT_TRUE(is_hanging(monsters[i])) << "weight " << i;
        EXPECT_EQ(monsters[i].x, hanging[i].x) << "weight " << i;
        EXPECT_EQ(monsters[i].y, hanging[i].y) << "weight " << i;
    }
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        EXPECT_EQ(explosion[i].life, 0) << "slot " << i;
}

// The reset the tools and the drawing tests share with the game's start draws nothing; the
// start adds the first level's background.
TEST_F(Loop, EveryGameBeginsOnAFreshPlayfieldWhateverTheLastOneLeft) {
    reset_monsters(1);
    monster_type hanging[NUM_MONSTERS];
    memcpy(hanging, monsters, sizeof hanging);

    leave_a_played_game();
    int flips = harness_flips;
    reset_playfield();
    {
        SCOPED_TRACE("reset_playfield");
        expect_fresh_playfield(hanging);
    }
    EXPECT_EQ(harness_flips, flips) << "the reset draws nothing";

    leave_a_played_game();
    set_background(1, 2, 3);
    flips = harness_flips;
    start_game(&s);
    {
        SCOPED_TRACE("start_game");
        expect_fresh_playfield(hanging);
    }
    EXPECT_EQ(harness_flips, flips + 1);
    EXPECT_EQ(bkgd_r, bkgd_colors[0][0]);
    EXPECT_EQ(bkgd_g, bkgd_colors[0][1]);
    EXPECT_EQ(bkgd_b, bkgd_colors[0][2]);
}

TEST_F(Loop, TheFrameCountStartsAtOneAndRisesOnceAFrame) {
    EXPECT_EQ(s.frame_count, 0);
    for (int n = 1; n <= 5; n++) {
        frame();
        EXPECT_EQ(s.frame_count, n);
    }
}

TEST_F(Loop, EachFrameLastsAtLeastSixteenTicksOnTheUnsignedCounter) {
    struct {
        Uint32 start;
        Uint32 step; // ticks that pass between two SDL_GetTicks calls
        Uint32 delay;
    } cases[] = {
        {0, 0, 16},          {1000, 5, 11},
        {1000, 15, 1},       {1000, 16, 0},        // a frame of 16 ticks or more goes straight on
        {1000, 40, 0},       {0xFFFFFFEFu, 0, 16}, // t0 + 16 is still 0xFFFFFFFF
        {0xFFFFFFF0u, 0, 0}, // t0 + 16 wraps to 0, which no tick count is below
        {0xFFFFFFF8u, 0, 0},
    };
    quiet_weights();
    for (const auto &c : cases) {
        harness_reset();
        harness_now = c.start;
        harness_tick_step = c.step;
        frame();
        EXPECT_EQ(harness_slept, c.delay) << "frame starting at " << c.start << ", step " << c.step;
        EXPECT_EQ(harness_delays, c.delay ? 1 : 0) << "frame starting at " << c.start;
    }
}
