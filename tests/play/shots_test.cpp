// Cannon balls: one at a time, where they start, how they fly and what they hit.
#include "play_support.h"

#include <string>

// Writes the globals and s into a wanted situation, runs single frames through frame(), and reads
// back the ball, the weights and the score. A ball is either fired with a key or placed by
// ball_after_flight(), which allows for the flight that precedes the hit test in the same frame. A
// test that calls start_game() again has to repeat quiet_weights() before it places a weight, as
// SetUp() does once for each test.
class Shots : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        quiet_weights();
    }
    // A ball that is at the given box corner after this frame's flight.
    void ball_after_flight(int left, int top) {
        // The ball climbs 12 rows before it is tested against the weights, so it starts 12 rows
        // lower: for a top of 70, shot_y is 82 and is back at 70 when the boxes are compared.
        s.shot_active = 1;
        s.shot_x = shot_x_for_left(left);
        s.shot_y = top + 12;
    }
    // Weight 0 alone, hanging at its start.
    void hang_weight_0() {
        monsters[0].falling = 0;
        monsters[0].y = images[IMG_LETTERS]->h;
    }
};

TEST_F(Shots, TheBallStartsAboveTheCannonBeforeItMovesAndRisesTwelveRowsAFrame) {
    teeter = 200; // no tilt tick before frame 20
    cannon_x = -60;
    s.cannon_speed = 5;
    // cannon_x counts from the middle column, 160, so -60 stands on column 100, and the board's
    // height has to be taken there.
    int launch = board_y(100) - images[IMG_WHEEL1]->h - images[IMG_CANNON]->h / 2;
    ASSERT_NE(launch, board_y(160) - images[IMG_WHEEL1]->h - images[IMG_CANNON]->h / 2)
        << "the launch row must follow the tilted board";
    frame({key_down(fire_keys[0])});
    EXPECT_EQ(s.shot_active, 1);
    EXPECT_EQ(s.shot_x, -60) << "the cannon's column before this frame's motion";
    EXPECT_EQ(cannon_x, -55);
    EXPECT_EQ(s.shot_y, launch - 12) << "it flies in the frame it is fired";
    // Frame 1 has already run, so n starts at 2. With a launch row of 100 the loop would end after
    // n = 8, row 4, and the frame below would take the ball to -8.
    for (int n = 2; launch - 12 * n > 0; n++) {
        frame();
        ASSERT_EQ(s.shot_active, 1) << "frame " << n;
        ASSERT_EQ(s.shot_y, launch - 12 * n) << "frame " << n;
        ASSERT_EQ(s.shot_x, -60) << "frame " << n;
    }
    frame();
    EXPECT_EQ(s.shot_active, 0) << "gone in the frame its row reaches 0 or less";
}

TEST_F(Shots, TheBallIsGoneOnceItsRowIsZeroOrLess) {
    struct {
        int row_before;
        bool still_flying;
    } cases[] = {{13, true}, {12, false}, {11, false}, {1, false}, {24, true}};
    for (const auto &c : cases) {
        s.shot_active = 1;
        s.shot_x = 100;
        s.shot_y = c.row_before;
        frame();
        EXPECT_EQ(s.shot_active, c.still_flying ? 1 : 0) << "row before " << c.row_before;
        if (c.still_flying) {
            EXPECT_EQ(s.shot_y, c.row_before - 12);
        }
    }
}

TEST_F(Shots, OnlyOneBallFliesAndAPressDuringItsFlightIsLost) {
    frame({key_down(fire_keys[0])});
    int row = s.shot_y;
    frame({key_up(fire_keys[0])});
    // The right key is never released, so the cannon moves under the flying ball, which must keep
    // column 0.
    frame({key_down(right_keys[0]), key_down(fire_keys[0])});
    EXPECT_EQ(s.shot_y, row - 24) << "the first ball flies on";
    EXPECT_EQ(s.shot_x, 0);
    frame();
    frame({key_down(fire_keys.back()), key_down(fire_keys[0])});
    EXPECT_EQ(s.shot_y, row - 48);
    while (s.shot_active)
        frame();
    frame();
    EXPECT_EQ(s.shot_active, 0) << "the presses in flight were not kept for later";
    // Read before the press, because the held right key moves the cannon again in the frame that
    // fires.
    int x_before = cannon_x;
    frame({key_down(fire_keys[0])});
    EXPECT_EQ(s.shot_active, 1);
    EXPECT_EQ(s.shot_x, x_before) << "a new ball from where the cannon was";
}

TEST_F(Shots, ABallHitsAWeightWhoseBoxItTouchesAlongAnEdge) {
    int bw = images[IMG_BULLET]->w, bh = images[IMG_BULLET]->h;
    int ww = images[IMG_BADDIE1]->w, wh = images[IMG_BADDIE1]->h;
    int wx = 54, wy = images[IMG_LETTERS]->h; // weight 0 hanging at its start
    // The highest case puts the ball at wy - bh - 1. At row 0 or less it would vanish by itself
    // and look like a hit.
    ASSERT_GT(wy - bh - 1, 0) << "the ball above the weight must still be in flight";
    struct {
        const char *what;
        int left, top;
        bool hit;
    } cases[] = {
        {"ball's right edge on the weight's left edge", wx - bw, wy + 3, true},
        {"one column left of it", wx - bw - 1, wy + 3, false},
        {"ball's left edge on the weight's right edge", wx + ww, wy + 3, true},
        {"one column right of it", wx + ww + 1, wy + 3, false},
        {"ball's top on the weight's bottom", wx + 4, wy + wh, true},
        {"one row below it", wx + 4, wy + wh + 1, false},
        {"ball's bottom on the weight's top", wx + 4, wy - bh, true},
        {"one row above it", wx + 4, wy - bh - 1, false},
        {"corner to corner", wx + ww, wy + wh, true},
        {"inside", wx + 2, wy + 2, true},
    };
    for (const auto &c : cases) {
        // A hit kills the weight and raises the score, so each case needs a new game.
        start_game(&s);
        quiet_weights();
        hang_weight_0();
        ball_after_flight(c.left, c.top);
        frame();
        EXPECT_EQ(monsters[0].alive, c.hit ? 0 : 1) << c.what;
        EXPECT_EQ(s.shot_active, c.hit ? 0 : 1) << c.what;
        EXPECT_EQ(score, c.hit ? 1 : 0) << c.what;
    }
}

TEST_F(Shots, AHitScoresTheLevelAndBurstsTheWeightIntoTenChips) {
    for (int lvl : {1, 7, 20}) {
        start_game(&s);
        quiet_weights();
        level = lvl;
        score = 100;
        monsters[0].y = 60; // falling
        box w = weight_box(0);
        // The rows the weight falls in this frame: 1, 3 and 7 for levels 1, 7 and 20. Adding them
        // keeps the ball 5 rows inside the box after the fall.
        int speed = lvl / 3 + 1;
        ball_after_flight(w.x + 5, w.y + speed + 5);
        frame();
        EXPECT_EQ(monsters[0].alive, 0) << "level " << lvl;
        EXPECT_EQ(score, 100 + lvl) << "level " << lvl;
        EXPECT_EQ(count_particles(EXPLOSION_MONSTER), 10) << "level " << lvl;
        EXPECT_EQ(count_particles(EXPLOSION_CANNON), 0) << "level " << lvl;
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(explosion[i].life, 31) << "made and moved in this frame";
    }
}

TEST_F(Shots, TheBallHitsTheFirstWeightItMeetsAndEndsThere) {
    // Weights 4 (column 150) and 13 (column 146) overlap; the pass takes them in index order.
    for (int i = 0; i < NUM_MONSTERS; i++)
        monsters[i].alive = 0;
    for (int i : {4, 13}) {
        monsters[i].alive = 1;
        monsters[i].falling = 1;
        monsters[i].landed = 0;
        monsters[i].y = 60;
    }
    // Column 152 is 2 columns into weight 4 and 6 into weight 13, so only the order of the pass
    // decides. A ball that went on after its first hit would score 2.
    ball_after_flight(152, 70);
    frame();
    EXPECT_EQ(monsters[4].alive, 0);
    EXPECT_EQ(monsters[13].alive, 1);
    EXPECT_EQ(score, 1);
}
