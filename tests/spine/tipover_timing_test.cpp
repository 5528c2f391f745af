// How fast an empty board tips over under a cannon held still off the centre: the sizes of
// the panel, the TNT, the axis and the detonator decide it.
#include "harness.h"

#include <gtest/gtest.h>

// The frame in which the board tips over, worked out from the rules: a tilt tick every
// 21 - level frames adds (cannon_x * 50) / 160; the board has tipped once its top edge at
// column 0 or 319 lies below the detonators' top row.
static int expected_tip_frame(int level_, int cannon) {
    int pivot = HEIGHT - images[IMG_TNT]->h - images[IMG_AXIS]->h - images[IMG_PANEL]->h;
    int limit = HEIGHT - images[IMG_DETONATOR]->h;
    int panel = images[IMG_PANEL]->w;
    int t = 0;
    for (int tick = 1; tick < 100000; tick++) {
        t += cannon * 50 / 160;
        int left = pivot + ((0 - 160) * t / panel) / 80;
        int right = pivot + ((319 - 160) * t / panel) / 80;
        if (left > limit || right > limit)
            return tick * (21 - level_);
    }
    return -1;
}

// Runs the real game loop with the cannon at rest and every weight kept hanging; returns the
// frame whose run held the tip-over sequence (its 3.8 s of delays), or -1.
static int run_until_tip(int level_, int cannon) {
    harness_reset();
    harness_dry_limit = 0; // no forced quit: the loop is stepped by hand
    harness_on_drain = [](int, std::vector<SDL_Event> &) {
        for (int i = 0; i < NUM_MONSTERS; i++) {
            monsters[i].falling = 0;
            monsters[i].y = images[IMG_LETTERS]->h;
        }
    };
    loop_state s;
    start_game(&s);
    level = level_;
    cannon_x = cannon;
    for (int frame = 1; frame <= 5000; frame++) {
        Uint32 slept = harness_slept;
        int tilt_before = teeter;
        game_frame(&s);
        EXPECT_EQ(level, level_) << "the level changed in frame " << frame;
        if (harness_slept - slept >= 3800) {
            EXPECT_NE(tilt_before, 0);
            EXPECT_EQ(teeter, 0) << "the board was not set up again";
            EXPECT_EQ(cannon_x, 0);
            harness_on_drain = nullptr;
            return s.frame_count;
        }
        EXPECT_EQ(cannon_x, cannon) << "the cannon moved in frame " << frame;
        if (s.done)
            break;
    }
    harness_on_drain = nullptr;
    return -1;
}

TEST(TipOverTiming, AnEmptyBoardTipsWhenTheRulesSay) {
    harness_start();
    for (int lvl : {1, 20}) {
        int expected = expected_tip_frame(lvl, -100);
        ASSERT_GT(expected, 0);
        int frames = run_until_tip(lvl, -100);
        EXPECT_EQ(frames, expected) << "level " << lvl;
        printf("level %d: the board tips over in frame %d, %.3f s at 16 ms a frame\n", lvl, frames,
               frames * 0.016);
    }
}
