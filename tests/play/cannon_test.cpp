// The cannon's motion under the keys and the mouse: speeding up, coasting, the limits, the
// order in which keys and the mouse are obeyed, and both builds' key tables.
#include "play_support.h"

#include <string>

// Drives the game loop one frame at a time with scripted key and mouse events and compares the
// cannon's position and speed with values worked out by hand. A frame first moves cannon_x by the
// speed the previous frame left, then lets a held key or the mouse's seek change the speed, and
// even frames take one off towards zero. Expected numbers therefore depend on whether a frame is
// odd or even, so cases that share a test call restart() to count from frame 1 again. The fixture
// keeps the loop's state in s, while cannon_x is a global that tests also set directly to choose a
// starting place.
class Cannon : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        lim = cannon_limit();
        restart();
    }
    // A fresh game with nothing falling and a board that stays level.
    void restart() {
        // Tests with several cases call this before each one, since a speed, a held key or an odd
        // frame count carried over would shift the hand-worked numbers.
        harness_reset();
        start_game(&s);
        quiet_weights();
        hold_level = true;
    }
    // The furthest cannon_x rests from the middle on either side: 0 is the centre, and the resting
    // range runs from -lim to lim.
    int lim = 0;
};

TEST_F(Cannon, AtEitherLimitTheOuterWheelMeetsTheScreensEdge) {
    // The wheels sit on both sides of the body (explode_cannon's debris spans the same).
    int wheel = images[IMG_WHEEL1]->w, body = images[IMG_CANNON]->w;
    EXPECT_EQ(cannon_left(-lim) - wheel, 0);
    // The left side must meet column 0 exactly, but the right side may end one column short of the
    // edge, hence the two bounds below.
    int right = cannon_left(lim) + body + wheel; // one past the right wheel
    EXPECT_GE(right, WIDTH - 1);
    EXPECT_LE(right, WIDTH);
}

TEST_F(Cannon, AHeldKeySpeedsUpEverySecondFrameThenCoversElevenAndTwelveColumnsInTurn) {
    // Worked by hand from a standing start in frame 1: frame n adds the speed left by
    // frame n - 1, then gains one, and even frames take one off again.
    const int speed_after[8] = {1, 1, 2, 2, 3, 3, 4, 4};
    const int moved_after[8] = {0, 1, 2, 4, 6, 9, 12, 16};
    for (int sign : {1, -1}) {
        // One set of expected numbers serves both directions: sign mirrors the start, the speeds
        // and the distances, and picks the matching key table.
        for (SDLKey key : sign > 0 ? right_keys : left_keys) {
            SCOPED_TRACE("key " + std::to_string(key));
            restart();
            int start = -sign * lim;
            // Starting at the opposite limit gives the run the whole width, so the clamp cannot
            // cut the distances short.
            cannon_x = start;
            ASSERT_GE(2 * lim, 259) << "the run needs room to reach full speed";
            frame({key_down(key)});
            for (int n = 1; n <= 34; n++) {
                // The key goes down once, in frame 1; the later frames carry no events, so the
                // speed grows from the remembered held state and not from repeated presses.
                if (n > 1)
                    frame();
                if (n <= 8) {
                    EXPECT_EQ(s.cannon_speed, sign * speed_after[n - 1]) << "frame " << n;
                    EXPECT_EQ(cannon_x - start, sign * moved_after[n - 1]) << "frame " << n;
                }
                if (n >= 23) { // full speed: 12 is left after odd frames, 11 after even ones
                    EXPECT_EQ(s.cannon_speed, sign * (n % 2 ? 12 : 11)) << "frame " << n;
                }
            }
            // Frames 24 to 34 moved 11, 12, 11, ...: 144 columns to frame 24, then 115.
            EXPECT_EQ(cannon_x - start, sign * 259);
        }
    }
}

// In frame 2 the key adds one and the even frame's friction takes it off again, leaving 0. Frame 3
// gives 1, and frame 4 goes to 2 and back to 1.
TEST_F(Cannon, AKeyPressedInAnEvenFrameGainsNothingInThatFrame) {
    frame();
    frame({key_down(right_keys[0])});
    EXPECT_EQ(s.cannon_speed, 0);
    frame();
    EXPECT_EQ(s.cannon_speed, 1);
    frame();
    EXPECT_EQ(s.cannon_speed, 1);
}

TEST_F(Cannon, AfterTheKeyIsReleasedTheCannonSlowsByOneEverySecondFrame) {
    // The run covers 144 columns under the key and 132 coasting, 276 in all, which fits between
    // the limits from lim = 138 up.
    ASSERT_GE(lim, 138) << "the coasting run needs the room";
    cannon_x = -lim;
    frame({key_down(right_keys[0])});
    frames(23);
    ASSERT_EQ(s.cannon_speed, 11);
    ASSERT_EQ(cannon_x, -lim + 144);
    const int coasting[24] = {11, 10, 10, 9, 9, 8, 8, 7, 7, 6, 6, 5,
                              5,  4,  4,  3, 3, 2, 2, 1, 1, 0, 0, 0};
    // The release comes in frame 25, an odd one, so the speed stays at 11 there and first drops in
    // frame 26.
    frame({key_up(right_keys[0])});
    for (int i = 0; i < 24; i++) {
        if (i > 0)
            frame();
        EXPECT_EQ(s.cannon_speed, coasting[i]) << "frame " << 25 + i;
    }
    EXPECT_EQ(cannon_x, -lim + 144 + 132); // 11 + 11 + 10 + 10 + ... + 1 + 1
}

TEST_F(Cannon, TheCannonStopsAtEitherLimitWhileTheKeyIsStillHeld) {
    for (int sign : {1, -1}) {
        restart();
        frame({key_down(sign > 0 ? right_keys[0] : left_keys[0])});
        for (int n = 2; n <= 80; n++) {
            frame();
            ASSERT_LE(cannon_x * sign, lim) << "frame " << n;
        }
        EXPECT_EQ(cannon_x, sign * lim);
        // The limit holds the position but does not clear the speed, which goes on alternating
        // between 11 and 12 as it does in open space.
        EXPECT_EQ(s.cannon_speed, sign * 11); // frame 80 is even
        frame();
        EXPECT_EQ(cannon_x, sign * lim);
        EXPECT_EQ(s.cannon_speed, sign * 12);
    }
}

// One script of events and the state expected once its last frame has run. Each inner vector is a
// single frame's events in the order they arrive; an empty one lets a frame pass without input.
struct priority_case {
    const char *what;
    std::vector<std::vector<SDL_Event>> drains; // frames 1, 2, ...
    int speed;
    Uint8 left_held, right_held, seek_active;
};

TEST_F(Cannon, KeysComeBeforeTheMouseAndTheLaterKeyWins) {
    SDLKey l = left_keys[0], r = right_keys[0];
    // Scripts with the mouse start with empty frames where needed, because motion before frame 3
    // is ignored. Pressing one direction clears the other's held flag, and a key press ends a seek
    // already under way; motion that arrives while a key is held still sets the seek, which waits
    // behind the key.
    const priority_case cases[] = {
        {"left then right in one drain", {{key_down(l), key_down(r)}}, 1, 0, 1, 0},
        {"right then left in one drain", {{key_down(r), key_down(l)}}, -1, 1, 0, 0},
        {"a held key beats the mouse", {{key_down(l)}, {}, {mouse_motion(300, 50)}}, -2, 1, 0, 1},
        {"a key pressed after the motion ends the seek",
         {{}, {}, {mouse_motion(300, 50), key_down(r)}},
         1,
         0,
         1,
         0},
        {"a left key pressed after the motion ends the seek too",
         {{}, {}, {mouse_motion(20, 50), key_down(l)}, {key_up(l)}},
         0, // the key gave -1 in frame 3, friction took it back in frame 4
         0,
         0,
         0},
        {"releasing the other direction's key keeps the held one",
         {{key_down(r)}, {key_up(l)}},
         1,
         0,
         1,
         0},
        {"a key pressed and released ends the seek and leaves the cannon coasting",
         {{}, {}, {mouse_motion(300, 50)}, {}, {key_down(r), key_up(r)}},
         1, // the seek gave one in frames 3 and 4, friction took one off in frame 4
         0,
         0,
         0},
    };
    for (const auto &c : cases) {
        restart();
        for (const auto &d : c.drains)
            frame(d);
        EXPECT_EQ(s.cannon_speed, c.speed) << c.what;
        EXPECT_EQ(s.left_held, c.left_held) << c.what;
        EXPECT_EQ(s.right_held, c.right_held) << c.what;
        EXPECT_EQ(s.seek_active, c.seek_active) << c.what;
    }
}

TEST_F(Cannon, TheMouseTakesOverWhenTheHeldKeyIsReleased) {
    frame({key_down(left_keys[0])});
    frame();
    frame({mouse_motion(260, 50)}); // target 100, to the right
    // The seek is already set towards 100, yet the held Left still drives the cannon the other
    // way.
    EXPECT_LT(s.cannon_speed, 0);
    frame({key_up(left_keys[0])});
    // The cap of 60 frames makes a seek that never ends fail the checks below instead of hanging
    // the test.
    for (int n = 0; n < 60 && s.seek_active; n++)
        frame();
    EXPECT_EQ(s.seek_active, 0);
    EXPECT_EQ(cannon_x, 100);
    EXPECT_EQ(s.cannon_speed, 0);
}

TEST_F(Cannon, HoldingLeftThenPressingAndReleasingRightLeavesTheCannonCoasting) {
    frame({key_down(left_keys[0])});
    frames(9);
    ASSERT_EQ(s.cannon_speed, -5);
    // The right press also drops the held Left, so the speed goes from -5 to -4 and the later
    // release leaves no key in force.
    frame({key_down(right_keys[0])}); // frame 11: one step to the right
    EXPECT_EQ(s.cannon_speed, -4);
    frame({key_up(right_keys[0])}); // frame 12: only friction
    EXPECT_EQ(s.cannon_speed, -3);
    int x = cannon_x;
    for (int n = 13; n <= 60; n++) {
        int before = s.cannon_speed;
        frame();
        EXPECT_EQ(cannon_x, x + before) << "frame " << n;
        // Friction works in even frames and stops at zero: -3 after frame 12 becomes -2 in frame
        // 14, -1 in 16 and 0 in 18. Running on to frame 60 shows that Left does not take hold
        // again.
        EXPECT_EQ(s.cannon_speed, before + (n % 2 == 0 && before < 0 ? 1 : 0)) << "frame " << n;
        x = cannon_x;
    }
    EXPECT_EQ(s.cannon_speed, 0);
    EXPECT_EQ(s.left_held, 0) << "the held Left must be pressed again";
}

TEST_F(Cannon, MouseMotionCountsFromTheThirdFrameOn) {
    for (int at : {1, 2, 3, 4}) {
        restart();
        for (int n = 1; n <= 30; n++)
            frame(n == at ? std::vector<SDL_Event>{mouse_motion(200, 10)}
                          : std::vector<SDL_Event>{});
        if (at < 3) {
            EXPECT_EQ(s.seek_x, 0) << "motion in frame " << at;
            EXPECT_EQ(cannon_x, 0) << "motion in frame " << at;
        } else {
            // The pointer's column counts from the screen's middle, 160, so a motion to column 200
            // asks for 40.
            EXPECT_EQ(s.seek_x, 40) << "motion in frame " << at;
            EXPECT_EQ(cannon_x, 40) << "motion in frame " << at;
        }
    }
}

TEST_F(Cannon, TheSeekStopsExactlyOnTheTargetInTheFrameItsNextStepWouldReachIt) {
    // Target 10 columns to the left, worked by hand: frame 8 would step from -9 by -4.
    frames(2);
    // Frame 7 leaves the cannon at -6 with speed -3. Frame 8 moves it to -9 and speeds it up to
    // -4; as that step would pass -10, the cannon is put on the target at once and its speed
    // cleared.
    const int x_after[6] = {0, -1, -2, -4, -6, -10};
    const int speed_after[6] = {-1, -1, -2, -2, -3, 0};
    for (int i = 0; i < 6; i++) {
        frame(i == 0 ? std::vector<SDL_Event>{mouse_motion(150, 100)} : std::vector<SDL_Event>{});
        EXPECT_EQ(cannon_x, x_after[i]) << "frame " << 3 + i;
        EXPECT_EQ(s.cannon_speed, speed_after[i]) << "frame " << 3 + i;
    }
    EXPECT_EQ(s.seek_active, 0);
}

TEST_F(Cannon, TheSeekNeverPassesTheTargetAndRestsOnIt) {
    for (int target : {-140, -37, 1, 55, 120}) {
        restart();
        frames(2);
        frame({mouse_motion(target + 160, 30)});
        int side = target < 0 ? -1 : 1;
        int n = 0;
        while (s.seek_active && n++ < 100) {
            // While the seek is on, the cannon must be strictly short of the target; multiplying
            // by side lets one comparison serve both directions.
            ASSERT_LT(cannon_x * side, target * side) << "target " << target;
            frame();
        }
        EXPECT_EQ(s.seek_active, 0) << "target " << target;
        EXPECT_EQ(cannon_x, target);
        EXPECT_EQ(s.cannon_speed, 0) << "target " << target;
        // Ten more frames catch a leftover speed or a seek that starts again after the arrival.
        frames(10);
        EXPECT_EQ(cannon_x, target) << "target " << target;
    }
}

TEST_F(Cannon, ATargetBeyondALimitIsReachedOnlyWithinThirteenColumns) {
    // At the limit a frame's step can be 13 at most (12 and one more before the cut), so a
    // target further out keeps the cannon pressed against the limit with the seek on.
    struct {
        int side, beyond;
        bool arrives;
    } cases[] = {{1, 13, true},  {1, 14, false},  {1, 16, false},  {1, 5, true},
                 {-1, 13, true}, {-1, 14, false}, {-1, 16, false}, {-1, 1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side) + ", " + std::to_string(c.beyond) +
                     " beyond");
        restart();
        // The target lies outside the resting range but must still be a column the pointer can
        // reach, which the two asserts check.
        int target = c.side * (lim + c.beyond);
        ASSERT_GE(target + 160, 0);
        ASSERT_LE(target + 160, WIDTH - 1);
        frames(2);
        frame({mouse_motion(target + 160, 30)});
        int n = 0;
        if (c.arrives) {
            while (s.seek_active && n++ < 100)
                frame();
            ASSERT_EQ(s.seek_active, 0);
            EXPECT_EQ(cannon_x, target) << "one frame beyond the limit";
            EXPECT_EQ(s.cannon_speed, 0);
            frame();
            // The arrival puts the cannon past the limit for one frame; the next frame's clamp
            // brings it back, and with the seek over nothing pushes it out again.
            EXPECT_EQ(cannon_x, c.side * lim) << "pulled back";
            EXPECT_EQ(s.seek_active, 0);
            EXPECT_EQ(s.cannon_speed, 0);
        } else {
            // Sixty frames bring the cannon to the limit; the twenty after them show a lasting
            // state, with the seek on and the speed still pointing outwards, and not one frame's
            // chance.
            frames(60);
            for (int k = 0; k < 20; k++) {
                frame();
                ASSERT_EQ(cannon_x, c.side * lim);
                ASSERT_EQ(s.seek_active, 1);
                ASSERT_GT(s.cannon_speed * c.side, 0);
            }
        }
    }
}

TEST_F(Cannon, ThisBuildsKeysMoveAndFireAndTheOtherBuildsKeysDoNothing) {
    for (SDLKey key : left_keys) {
        restart();
        frame({key_down(key)});
        // Each key is pressed in frame 1, where no friction applies, so a single press shows as a
        // speed of exactly one.
        EXPECT_EQ(s.cannon_speed, -1) << "left key " << key;
        frame({key_up(key)});
        EXPECT_EQ(s.left_held, 0) << "left key " << key;
    }
    for (SDLKey key : right_keys) {
        restart();
        frame({key_down(key)});
        EXPECT_EQ(s.cannon_speed, 1) << "right key " << key;
        frame({key_up(key)});
        EXPECT_EQ(s.right_held, 0) << "right key " << key;
    }
    for (SDLKey key : fire_keys) {
        restart();
        frame({key_down(key)});
        EXPECT_EQ(s.shot_active, 1) << "fire key " << key;
    }
    for (SDLKey key : foreign_keys) {
        restart();
        frame({key_down(key)});
        // The extra frames give a wrongly accepted key time to move the cannon, since a speed
        // gained in one frame changes the position only in the next.
        frames(5);
        EXPECT_EQ(s.cannon_speed, 0) << "other build's key " << key;
        EXPECT_EQ(cannon_x, 0) << "other build's key " << key;
        EXPECT_EQ(s.shot_active, 0) << "other build's key " << key;
        EXPECT_EQ(s.left_held + s.right_held + s.fire_requested, 0) << "key " << key;
        EXPECT_EQ(s.done, 0) << "other build's key " << key;
    }
}
