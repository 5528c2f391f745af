// The game loop as a whole: what ends a game and what game() returns, the frame that ends
// still running to its end, and the pacing of frames on the 32-bit tick counter.
#include "play_support.h"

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
