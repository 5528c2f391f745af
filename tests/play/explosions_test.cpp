// The debris pool: where particles start and which rand() numbers they take, which slots the
// cannon's burst takes, and how particles fly, fall and bounce on the board.
#include "play_support.h"

#include <stdlib.h>
#include <string.h>
#include <string>

// Fixture for the fixed pool of particles, where life 0 marks a free slot. Tests predict where
// particles start by listing the rand() numbers beforehand.
class Debris : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        clear_pool();
    }
    void clear_pool() { memset(explosion, 0, sizeof explosion); }
    // The first n numbers rand() gives after srand(seed); the generator is seeded again.
    std::vector<int> numbers(unsigned seed, int n) {
        // Seeding twice lets the code under test draw the numbers just listed. Tests that check
        // how many it takes ask for one more and compare that with the next rand(), so one number
        // too many or too few shows.
        srand(seed);
        std::vector<int> r;
        for (int i = 0; i < n; i++)
            r.push_back(rand());
        srand(seed);
        return r;
    }
    // A weight's chip far above the screen, so it never meets the board.
    void hold_slot(int i, int kind = EXPLOSION_MONSTER) {
        // The x of 1000 + i differs in each slot, so a comparison notices chips that changed
        // slots, and life 100 matches neither new chips (32) nor cannon sparks (128).
        explosion[i] = {100, kind, 1000 + i, -5000, 0, 0};
    }
};

TEST_F(Debris, AParticleTakesFourRandNumbersForItsCornerAndSpeedInThatOrder) {
    struct {
        int x1, y1, x2, y2, kind, life;
    } cases[] = {
        {10, 20, 11, 21, EXPLOSION_MONSTER, 32}, // a one-pixel box: always (10, 20)
        {54, 8, 78, 28, EXPLOSION_MONSTER, 32},
        {-30, 170, 4, 190, EXPLOSION_CANNON, 128},
        {300, -7, 341, 3, EXPLOSION_CANNON, 128},
    };
    for (const auto &c : cases) {
        clear_pool();
        std::vector<int> r = numbers(42, 5);
        add_explosion(c.x1, c.y1, c.x2, c.y2, c.kind);
        const explosion_type &e = explosion[0];
        std::string what = "box from " + std::to_string(c.x1) + "," + std::to_string(c.y1);
        EXPECT_EQ(e.life, c.life) << what;
        EXPECT_EQ(e.kind, c.kind) << what;
        // The right and bottom edges are outside the box: 54 to 78 gives 54 + r % 24, columns 54
        // to 77. The speeds run from -4 to 4 across and from -10 to 4 down, negative being
        // upwards.
        EXPECT_EQ(e.x, c.x1 + r[0] % (c.x2 - c.x1)) << what;
        EXPECT_EQ(e.y, c.y1 + r[1] % (c.y2 - c.y1)) << what;
        EXPECT_EQ(e.vx, r[2] % 9 - 4) << what;
        EXPECT_EQ(e.vy, r[3] % 15 - 10) << what;
        EXPECT_EQ(rand(), r[4]) << what << ": exactly four numbers";
    }
    clear_pool();
    add_explosion(10, 20, 11, 21, EXPLOSION_MONSTER);
    EXPECT_EQ(explosion[0].x, 10);
    EXPECT_EQ(explosion[0].y, 20);
}

TEST_F(Debris, AParticleTakesTheLowestFreeSlot) {
    for (int i = 0; i < 6; i++)
        hold_slot(i);
    explosion[3].life = 0;
    add_explosion(0, 0, 4, 4, EXPLOSION_CANNON);
    EXPECT_EQ(explosion[3].kind, EXPLOSION_CANNON);
    EXPECT_EQ(explosion[3].life, 128);
    add_explosion(0, 0, 4, 4, EXPLOSION_MONSTER);
    EXPECT_EQ(explosion[6].life, 32);
    EXPECT_EQ(explosion[7].life, 0);
}

TEST_F(Debris, AFullPoolDropsTheParticleAndTakesNoRandNumber) {
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        hold_slot(i, i % 2);
    explosion_type before[NUM_EXPLOSIONS];
    memcpy(before, explosion, sizeof before);
    std::vector<int> r = numbers(9, 1);
    add_explosion(0, 0, 10, 10, EXPLOSION_MONSTER);
    EXPECT_EQ(memcmp(before, explosion, sizeof before), 0);
    // r[0] is still the next number, so a free slot must be found before any number is drawn.
    EXPECT_EQ(rand(), r[0]);
}

TEST_F(Debris, AWeightShotWhileSixtySlotsAreTakenGivesFourChips) {
    for (int i = 0; i < 60; i++)
        hold_slot(i);
    quiet_weights();
    monsters[0].y = 60;
    s.shot_active = 1;
    s.shot_x = shot_x_for_left(monsters[0].x + 3);
    s.shot_y = 61;
    std::vector<int> r = numbers(4, 17);
    int landed_count, unlanded_count;
    // Calling the pass alone, without frame(), leaves the new chips with their full life of 32. A
    // hit makes ten chips when there is room; here six find no slot and take no numbers.
    weights_pass(&s, &landed_count, &unlanded_count);
    ASSERT_EQ(monsters[0].alive, 0);
    for (int i = 60; i < NUM_EXPLOSIONS; i++) {
        EXPECT_EQ(explosion[i].life, 32) << "slot " << i;
        EXPECT_EQ(explosion[i].kind, EXPLOSION_MONSTER) << "slot " << i;
    }
    for (int i = 0; i < 60; i++)
        EXPECT_EQ(explosion[i].life, 100) << "slot " << i;
    EXPECT_EQ(rand(), r[16]) << "four numbers for each of the four chips that were made";
}

// One starting pool and what the burst makes of it. made can be larger than cannon, since a spark
// may be taken back and replaced within the same burst.
struct burst_case {
    const char *what;
    std::vector<int> held; // slots holding weight chips before the burst
    int cannon, chips;     // live particles of each kind after it
    int made;              // additions that found a slot, four rand() numbers each
};

TEST_F(Debris, TheBurstTakesBackEachEvenSlotJustBeforeItsAddition) {
    std::vector<int> odd, all, sixty;
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        all.push_back(i);
        if (i % 2)
            odd.push_back(i);
        if (i < 60)
            sixty.push_back(i);
    }
    // Even step i frees slot i, then fills the lowest free slot; odd steps only fill. With chips
    // in slots 0 to 59, the 32 even steps each make one and steps 1, 3, 5 and 7 fill 60 to 63, so
    // 36 are made. The sparks left are 30 in even slots below 60 and 4 above, and 30 chips stay.
    const burst_case cases[] = {
        {"an empty pool", {}, 64, 0, 64},
        // Each odd step takes the next even slot, which the following step frees and fills
        // again; the last step finds no slot.
        {"chips in every odd slot", odd, 32, 32, 63},
        {"chips in every slot", all, 32, 32, 32},
        // Steps 1 to 7 fill slots 60 to 63, and 60 and 62 are taken back at the end.
        {"chips in slots 0 to 59", sixty, 34, 30, 36},
    };
    for (const auto &c : cases) {
        clear_pool();
        for (int i : c.held)
            hold_slot(i);
        explosion_type before[NUM_EXPLOSIONS];
        memcpy(before, explosion, sizeof before);
        player_exploding = 0;
        std::vector<int> r = numbers(3, 4 * c.made + 1);
        explode_cannon(-20);
        EXPECT_EQ(player_exploding, 128) << c.what;
        EXPECT_EQ(count_particles(EXPLOSION_CANNON), c.cannon) << c.what;
        EXPECT_EQ(count_particles(EXPLOSION_MONSTER), c.chips) << c.what;
        EXPECT_EQ(rand(), r.back()) << c.what << ": " << c.made << " particles made";
        for (int i = 0; i < NUM_EXPLOSIONS; i++) {
            if (i % 2 == 0) {
                EXPECT_EQ(explosion[i].kind, EXPLOSION_CANNON) << c.what << ", slot " << i;
                EXPECT_EQ(explosion[i].life, 128) << c.what << ", slot " << i;
            } else if (before[i].life != 0) {
                EXPECT_EQ(memcmp(&before[i], &explosion[i], sizeof before[i]), 0)
                    << c.what << ": weight chips in odd slot " << i << " stay";
            }
        }
    }
}

TEST_F(Debris, TheBurstFillsTheBoxFromTheWheelsDownIntoTheBoard) {
    teeter = -150;
    int cx = -50;
    // The left wheel's outer edge: half the cannon and one wheel to the left of column cx + 160.
    int x1 = cx + 160 - images[IMG_CANNON]->w / 2 - images[IMG_WHEEL1]->w;
    int x2 = x1 + images[IMG_CANNON]->w + 2 * images[IMG_WHEEL1]->w;
    int y1 = board_y(cx + 160);
    int y2 = y1 + images[IMG_WHEEL1]->h + images[IMG_CANNON]->h / 2;
    ASSERT_NE(y1, board_y(160)) << "the box must follow the tilted board";
    std::vector<int> r = numbers(8, 4);
    explode_cannon(cx);
    EXPECT_EQ(explosion[0].x, x1 + r[0] % (x2 - x1));
    EXPECT_EQ(explosion[0].y, y1 + r[1] % (y2 - y1));
    // The burst into an empty pool fills each slot and nothing has moved the sparks yet, so the
    // whole pool must lie in the box.
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        const explosion_type &e = explosion[i];
        ASSERT_GE(e.x, x1) << "slot " << i;
        ASSERT_LT(e.x, x2) << "slot " << i;
        ASSERT_GE(e.y, y1) << "slot " << i;
        ASSERT_LT(e.y, y2) << "slot " << i;
    }
}

struct motion_case {
    const char *what;
    int teeter, frame_count;
    explosion_type before;
    int x, y; // after the step; y counted from the board at the new column when on_board
    bool on_board;
    int vx, vy, life;
};

TEST_F(Debris, AParticleMovesByItsSpeedFallsEveryThirdFrameAndBouncesOffTheBoard) {
    const int b = -1000; // stands for "at the board" in the rows below
    // Gravity acts when frame_count divides by three, after the move and before the bounce. In the
    // row that enters the board on frame 6, speed 5 takes the particle from 2 above to 3 below,
    // gravity makes the speed 6, and the bounce leaves it on the board with -6. Landing exactly on
    // the board bounces too, and a rising particle below the board also has its speed turned, from
    // -2 to 2.
    const motion_case cases[] = {
        {"free flight", 0, 4, {10, 0, 100, 50, 3, -4}, 103, 46, false, 3, -4, 9},
        {"gravity after the move", 0, 6, {10, 0, 100, 50, 3, -4}, 103, 46, false, 3, -3, 9},
        {"rising", 0, 9, {5, 1, 200, 100, -2, -10}, 198, 90, false, -2, -9, 4},
        {"into the board", 0, 4, {9, 0, 80, b - 2, 0, 5}, 80, 0, true, 0, -5, 8},
        {"into the board on a gravity frame", 0, 6, {9, 0, 80, b - 2, 0, 5}, 80, 0, true, 0, -6, 8},
        {"exactly onto the board", 0, 4, {9, 0, 80, b - 5, 0, 5}, 80, 0, true, 0, -5, 8},
        {"one row short", 0, 4, {9, 0, 80, b - 6, 0, 5}, 80, -1, true, 0, 5, 8},
        {"gravity does not pull it in", 0, 3, {9, 0, 80, b - 6, 0, 5}, 80, -1, true, 0, 6, 8},
        {"its last frame still moves", 0, 4, {1, 1, 30, 40, 2, 1}, 32, 41, false, 2, 1, 0},
        {"tilted board, new column", 300, 5, {9, 1, 250, b - 3, 8, 4}, 258, 0, true, 8, -4, 8},
        {"beyond the left edge", 300, 5, {9, 0, -40, b - 1, -4, 3}, -44, 0, true, -4, -3, 8},
        {"far below the board", 0, 4, {9, 0, 50, b + 30, 1, -2}, 51, 0, true, 1, 2, 8},
    };
    for (const auto &c : cases) {
        clear_pool();
        teeter = c.teeter;
        int board = board_y(c.x);
        explosion_type e = c.before;
        // The largest board row is b + 30 = -970 and the smallest plain y is 40, so -900 tells
        // them apart. A y of b - 2 becomes board - 2.
        if (e.y < b + 100)
            e.y += board - b; // rows written relative to the board at the new column
        explosion[5] = e;
        move_explosions(c.frame_count);
        const explosion_type &a = explosion[5];
        EXPECT_EQ(a.x, c.x) << c.what;
        EXPECT_EQ(a.y, c.on_board ? board + c.y : c.y) << c.what;
        EXPECT_EQ(a.vx, c.vx) << c.what;
        EXPECT_EQ(a.vy, c.vy) << c.what;
        EXPECT_EQ(a.life, c.life) << c.what;
        EXPECT_EQ(a.kind, c.before.kind) << c.what;
        for (int i = 0; i < NUM_EXPLOSIONS; i++) {
            if (i != 5) {
                ASSERT_EQ(explosion[i].life, 0) << c.what;
            }
        }
    }
}

TEST_F(Debris, AFreeSlotDoesNotMove) {
    explosion[7] = {0, EXPLOSION_MONSTER, 10, 10, 3, 3};
    // Three is a gravity frame, so handling the free slot would change its vy as well as its
    // place.
    move_explosions(3);
    EXPECT_EQ(explosion[7].x, 10);
    EXPECT_EQ(explosion[7].y, 10);
    EXPECT_EQ(explosion[7].vy, 3);
}

TEST_F(Debris, AShotWeightsChipsAreDrawnForThirtyOneFrames) {
    quiet_weights();
    monsters[0].y = 60;
    s.shot_active = 1;
    s.shot_x = shot_x_for_left(monsters[0].x + 3);
    // frame() moves the ball 12 rows up before the weights are checked, which puts it at row 61 as
    // in the direct call to weights_pass.
    s.shot_y = 61 + 12;
    frame();
    ASSERT_EQ(monsters[0].alive, 0);
    // The frame of the hit already takes one from the 32, so the chips have 31 left after frame 1,
    // 1 after frame 31 and none after frame 32.
    for (int k = 0; k < 31; k++) {
        ASSERT_EQ(count_particles(EXPLOSION_MONSTER), 10) << "after frame " << 1 + k;
        frame();
    }
    EXPECT_EQ(count_particles(EXPLOSION_MONSTER), 0);
}
