/*
 * Runs the game through 1000 idle drains plus one with Escape, averaging at least 16 ms each.
 */
#include "harness.h"

#include <gtest/gtest.h>

TEST(Harness, GameRunsScriptedFramesOnTheFakeClock) {
    harness_start();
    harness_reset();
    harness_idle(1000);
    harness_script({key_down(SDLK_ESCAPE)});
    EXPECT_EQ(game(), 0);
    EXPECT_EQ(harness_drains(), 1001);
    EXPECT_GE(harness_now, 1001u * 16);
    EXPECT_EQ(harness_forced_quits, 0);
}
