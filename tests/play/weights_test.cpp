// The rules of the weights and the levels: the tilt and release ticks, falling and landing,
// a weight crushing the cannon, and the end of a level.
#include "play_support.h"

#include <stdlib.h>
#include <string>

// Puts the game into hand-made positions, runs whole frames or a bare weights pass, and checks the
// tilt, releases, falls, hits and level changes that follow. Each test writes and reads the same
// global state: the weights, teeter, level, cannon_x, the particles and s. SetUp leaves weight 0
// as the last one in play, already falling. start_game hangs all the weights again at level 1, so
// a test that restarts inside a loop has to quiet or overwrite them after that call, never before.
// Tests that predict random draws read rand() first, then seed it again with the same value just
// before the game runs.
class Weights : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        quiet_weights();
    }
    // The frames among 1 to last in which the board's tilt changed.
    std::vector<int> tilt_frames(int last) {
        std::vector<int> ticks;
        // Counting goes on from the current frame_count, so a second call picks up where the first
        // stopped instead of starting again at frame 1.
        while (s.frame_count < last) {
            int before = teeter;
            frame();
            // A tick that adds zero leaves no trace here, so callers need a load that survives
            // truncation, such as the cannon at -100.
            if (teeter != before)
                ticks.push_back(s.frame_count);
        }
        return ticks;
    }
};

TEST_F(Weights, TheBoardTiltsInFramesThatAreMultiplesOfTwentyOneMinusTheLevel) {
    for (int lvl : {1, 2, 10, 19, 20}) {
        start_game(&s);
        quiet_weights();
        // The level is set after start_game, which would put it back to 1. At level 1 the ticks
        // are expected in frames 20, 40 and 60, at level 20 in frames 1, 2 and 3.
        level = lvl;
        cannon_x = -100; // adds (-100 * 50) / 160 = -31 at each tick
        int every = 21 - lvl;
        std::vector<int> expected = {every, 2 * every, 3 * every};
        EXPECT_EQ(tilt_frames(3 * every), expected) << "level " << lvl;
        EXPECT_EQ(teeter, -93) << "level " << lvl;
    }
}

TEST_F(Weights, ATiltTickAddsTheCannonAndEachLandedWeightAtItsCentreEachTruncatedOnItsOwn) {
    // Centres relative to the middle column: weight 0 at -94, weight 8 at 98, weight 17 at -98.
    int half = images[IMG_BADDIE1]->w / 2;
    // The product is divided last and truncates toward zero: -94 * 10 / 160 gives -5 and 98 * 10 /
    // 160 gives 6. Dividing first would make every load zero.
    auto load = [&](int i) { return (monsters[i].x + half - 160) * 10 / 160; };
    struct {
        const char *what;
        int cannon;
        std::vector<int> landed, shot_after_landing, falling;
    } cases[] = {
        {"the cannon alone", -100, {}, {}, {}},
        {"the cannon near its limit", -140, {}, {}, {}}, // -43.75: a weight of 51 gives -44
        {"two landed weights", 0, {0, 8}, {}, {}},
        {"landed weights and the cannon", 37, {0, 8, 17}, {}, {}},
        {"a shot weight that had landed loads nothing", 0, {8}, {0}, {}},
        {"falling and hanging weights load nothing", 0, {}, {}, {3, 12}},
    };
    for (const auto &c : cases) {
        start_game(&s);
        for (int i = 0; i < NUM_MONSTERS; i++)
            monsters[i].alive = 0;
        // The sum is built from separately truncated terms, which the cases can tell from one
        // final truncation. With the cannon at 37 and weights 0, 8 and 17 landed it is 11 - 5 + 6
        // - 6 = 6, while the exact sum of about 5.69 would truncate to 5.
        int expected = c.cannon * 50 / 160;
        for (int i : c.landed) {
            monsters[i].alive = 1;
            monsters[i].landed = 1;
            expected += load(i);
        }
        // Only landed is set and alive stays 0, the state of a weight destroyed on the board.
        // Nothing is added to expected for it.
        for (int i : c.shot_after_landing)
            monsters[i].landed = 1;
        for (int i : c.falling) {
            monsters[i].alive = 1;
            monsters[i].falling = 1;
            // Far enough up that 20 frames of falling cannot bring it to the board, where it would
            // start to count as a load.
            monsters[i].y = -100000;
        }
        monsters[4].alive = 1; // hangs, so no level ends
        cannon_x = c.cannon;
        // At level 1 the first tick is frame 20, so 19 frames must leave the board untouched and
        // the next one applies exactly one tick.
        frames(19);
        ASSERT_EQ(teeter, 0) << c.what;
        frame();
        EXPECT_EQ(teeter, expected) << c.what;
    }
}

// A landed weight's load of 10 at 16 columns from the fulcrum is exactly one turn: a weight
// measured from a column beside the centre tips the board by one less, or not at all.
TEST_F(Weights, ALandedWeightLoadsTheBoardFromItsCentreColumn) {
    int half = images[IMG_BADDIE1]->w / 2;
    struct {
        int centre; // the weight's centre, columns right of the fulcrum
        int tilt;
    } cases[] = {{16, 1}, {15, 0}, {-16, -1}, {-15, 0}};
    for (const auto &c : cases) {
        start_game(&s);
        for (int i = 0; i < NUM_MONSTERS; i++)
            monsters[i].alive = 0;
        monsters[0].alive = 1;
        monsters[0].landed = 1;
        // Turns the wanted centre back into the left edge that the weight stores, undoing the x +
        // half - 160 of the load formula.
        monsters[0].x = 160 + c.centre - half;
        monsters[4].alive = 1; // hangs, so no level ends
        frames(19);
        ASSERT_EQ(teeter, 0) << "centre " << c.centre;
        frame();
        EXPECT_EQ(teeter, c.tilt) << "centre " << c.centre;
    }
}

TEST_F(Weights, TheTicksFollowTheGamesFrameCountThroughALevelChange) {
    cannon_x = -100;
    std::vector<int> ticks = tilt_frames(29);
    monsters[0].alive = 0; // the last weight in play is gone: frame 30 ends level 1
    frame();
    ASSERT_EQ(level, 2);
    // Level 2 ticks in multiples of 19, so the next ones are 38, 57 and 76. An interval restarted
    // at the level change in frame 30 would give 49 and 68 instead. Frame 30 itself goes
    // unwatched, but it is a multiple of neither 20 nor 19.
    std::vector<int> later = tilt_frames(80);
    ticks.insert(ticks.end(), later.begin(), later.end());
    EXPECT_EQ(ticks, (std::vector<int>{20, 38, 57, 76}));
}

TEST_F(Weights, EachReleaseTickDrawsOneWeightAndOnlyAHangingOneStartsToFall) {
    struct {
        const char *state;
        Uint8 alive, falling, landed;
        bool released;
    } cases[] = {
        {"hanging", 1, 0, 0, true},
        {"falling", 1, 1, 0, false},
        {"landed", 1, 0, 1, false},
        {"destroyed", 0, 0, 0, false},
        {"destroyed after landing", 0, 0, 1, false},
    };
    for (unsigned seed : {7u, 99u, 2024u}) {
        srand(seed);
        // The same reduction the release tick is expected to use, so the test knows beforehand
        // which weight the first number after the seed picks.
        int drawn = rand() % NUM_MONSTERS;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.state) + ", seed " + std::to_string(seed));
            start_game(&s); // every weight hangs
            monster_type &m = monsters[drawn];
            m.alive = c.alive;
            m.falling = c.falling;
            m.landed = c.landed;
            if (c.falling)
                m.y = -100000; // stays in the air
            // Seeding again right before the frames makes the tick in frame 20 receive the number
            // read above. That holds only while the 19 frames before it take nothing from rand().
            srand(seed);
            frames(19);
            EXPECT_EQ(count_weights(is_falling), c.falling);
            frame();
            // The count covers all the weights, not just the drawn one. The other 17 hang and
            // could be released, so a redraw after hitting a landed weight would show as 1 instead
            // of 0, and after a falling one as 2 instead of 1.
            EXPECT_EQ(count_weights(is_falling), c.released || c.falling ? 1 : 0)
                << "no second draw for another weight";
            EXPECT_EQ(m.alive, c.alive);
            EXPECT_EQ(m.landed, c.landed);
            EXPECT_EQ(m.falling, c.released || c.falling ? 1 : 0);
        }
    }
}

TEST_F(Weights, TwoTicksReleaseTheTwoWeightsThatRandDraws) {
    srand(5);
    int first = rand() % NUM_MONSTERS;
    int second = rand() % NUM_MONSTERS;
    start_game(&s);
    srand(5);
    frames(20);
    EXPECT_TRUE(is_falling(monsters[first]));
    EXPECT_EQ(count_weights(is_falling), 1);
    frames(20);
    EXPECT_TRUE(is_falling(monsters[second]));
    // If both draws name the same weight, the second tick finds it already falling and releases
    // nothing, so one weight is in the air instead of two. Otherwise the first is still falling
    // after its 20 frames at one row each.
    EXPECT_EQ(count_weights(is_falling), first == second ? 1 : 2);
}

TEST_F(Weights, AWeightFallsByTheLevelsSpeedAndLandsWhenItReachesTheBoard) {
    struct {
        int level, gap;
        bool lands;
    } cases[] = {
        {1, 1, true}, {1, 2, false}, {2, 1, true},  {5, 2, true},   {5, 3, false},
        {6, 3, true}, {8, 4, false}, {20, 7, true}, {20, 8, false},
    };
    for (const auto &c : cases) {
        start_game(&s);
        quiet_weights();
        teeter = 100; // the board under weight 0 is off the pivot row
        level = c.level;
        // Read after teeter is set, because the landing row depends on the tilt. The check below
        // makes sure that row differs from the pivot's, so a landing test against the middle of
        // the board would fail.
        int board = board_y(monsters[0].x);
        ASSERT_NE(board, board_y(160));
        monsters[0].y = board - c.gap;
        frame();
        // Integer division gives 1 row at levels 1 and 2, 2 at level 5, 3 at levels 6 and 8, and 7
        // at level 20. The landing cases have a gap equal to the speed, the others one row more:
        // at level 5 a gap of 2 lands and a gap of 3 stops one row short.
        int speed = c.level / 3 + 1;
        EXPECT_EQ(monsters[0].y, board - c.gap + speed) << "level " << c.level;
        EXPECT_EQ(monsters[0].landed, c.lands ? 1 : 0) << "level " << c.level << ", gap " << c.gap;
        EXPECT_EQ(monsters[0].falling, c.lands ? 0 : 1) << "level " << c.level;
    }
}

TEST_F(Weights, ALevelEndsInThePassAfterTheLastWeightLandsOrIsShot) {
    for (bool shot : {false, true}) {
        start_game(&s);
        quiet_weights();
        int flips = harness_flips;
        if (shot) {
            monsters[0].y = 60;
            s.shot_active = 1;
            s.shot_x = shot_x_for_left(monsters[0].x);
            // The weight drops one row to 61 in this frame, so the shot is placed against its
            // position after the fall, not against 60.
            s.shot_y = 61 + 12;
        } else {
            monsters[0].y = board_y(monsters[0].x) - 1;
        }
        frame();
        ASSERT_EQ(monsters[0].alive, shot ? 0 : 1);
        EXPECT_EQ(level, 1) << (shot ? "shot" : "landed") << ": counted before it went";
        EXPECT_EQ(harness_flips, flips);
        // The first frame counted the weight as unlanded before it landed or was hit, so only this
        // second pass finds none left and ends the level.
        frame();
        EXPECT_EQ(level, 2) << (shot ? "shot" : "landed");
        EXPECT_EQ(harness_flips, flips + 1) << "the background was repainted";
    }
}

// One position at the end of a level and what should be left afterwards. landed_after can exceed
// the size of landed: a weight shot after landing comes back alive with its landed flag still set,
// so {2, 9} plus {5} leaves 3 on the board.
struct level_end_case {
    const char *what;
    int level;
    std::vector<int> landed;          // alive and landed
    std::vector<int> shot_after_land; // destroyed with landed still set
    int next_level;
    int landed_after; // the others all hang again
};

TEST_F(Weights, AtTheEndOfALevelAFullBoardIsClearedAndOtherLandedWeightsStay) {
    std::vector<int> all, seventeen;
    for (int i = 0; i < NUM_MONSTERS; i++)
        all.push_back(i);
    seventeen = all;
    seventeen.pop_back();
    const level_end_case cases[] = {
        {"all eighteen landed", 4, all, {}, 5, 0},
        {"seventeen landed and one shot", 4, seventeen, {}, 5, 17},
        {"all shot", 4, {}, {}, 5, 0},
        {"landed ones and one shot after it landed", 4, {2, 9}, {5}, 5, 3},
        {"level 20 stays 20", 20, {}, {}, 20, 0},
        {"level 19 goes to 20", 19, {}, {}, 20, 0},
    };
    for (const auto &c : cases) {
        start_game(&s);
        for (int i = 0; i < NUM_MONSTERS; i++)
            monsters[i].alive = 0;
        for (int i : c.landed) {
            monsters[i].alive = 1;
            monsters[i].landed = 1;
        }
        for (int i : c.shot_after_land)
            monsters[i].landed = 1;
        level = c.level;
        // A non-zero tilt shows whether the level change resets it. No tick disturbs it in this
        // one frame: level 4 is not due yet, and the cases at levels 19 and 20 have no landed
        // weight or off-centre cannon to add a load.
        teeter = 37;
        int flips = harness_flips;
        frame();
        EXPECT_EQ(level, c.next_level) << c.what;
        EXPECT_EQ(count_weights(is_landed), c.landed_after) << c.what;
        EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS - c.landed_after) << c.what;
        EXPECT_EQ(harness_flips, flips + 1) << c.what;
        // Two consecutive levels share a colour row, so level 5 uses row 2 and level 20 uses row
        // 9.
        const Uint8 *row = bkgd_colors[(c.next_level - 1) / 2];
        EXPECT_EQ(bkgd_r, row[0]) << c.what;
        EXPECT_EQ(bkgd_g, row[1]) << c.what;
        EXPECT_EQ(bkgd_b, row[2]) << c.what;
        EXPECT_EQ(teeter, 37) << c.what << ": the tilt carries over";
        for (int i = 0; i < NUM_MONSTERS; i++) {
            if (is_hanging(monsters[i])) {
                EXPECT_EQ(monsters[i].y, images[IMG_LETTERS]->h) << c.what << ", weight " << i;
            }
        }
    }
}

TEST_F(Weights, AWeightCrushesTheCannonWhenItsBoxTouchesTheWheelsBand) {
    int ww = images[IMG_BADDIE1]->w, wh = images[IMG_BADDIE1]->h;
    int band_w = cannon_band().w;
    int wx = monsters[0].x;
    int band_top = board_y(160) - images[IMG_WHEEL1]->h; // the board is level
    struct {
        const char *what;
        int band_left;  // where the cannon stands
        int weight_top; // after this frame's fall
        bool crushed;
    } cases[] = {
        {"band's left edge on the weight's right edge", wx + ww, band_top - 5, true},
        {"one column right of it", wx + ww + 1, band_top - 5, false},
        {"band's right edge on the weight's left edge", wx - band_w, band_top - 5, true},
        {"one column left of it", wx - band_w - 1, band_top - 5, false},
        {"weight's bottom on the band's top", wx, band_top - wh, true},
        {"one row above: the barrel is no part of the box", wx, band_top - wh - 1, false},
        {"weight sunk into the band", wx - 3, band_top - wh + 4, true},
    };
    for (const auto &c : cases) {
        start_game(&s);
        quiet_weights();
        // Solves the cannon's placement for cannon_x: the band starts one wheel width left of the
        // barrel, and the barrel is centred on column 160 + cannon_x. The assertion after it
        // confirms the result against cannon_band.
        cannon_x = c.band_left + images[IMG_WHEEL1]->w + images[IMG_CANNON]->w / 2 - 160;
        ASSERT_EQ(cannon_band().x, c.band_left) << c.what;
        monsters[0].y = c.weight_top - 1;
        frame();
        ASSERT_EQ(monsters[0].y, c.weight_top) << c.what;
        // A burst sets the counter to 128 and the rest of the frame takes one off, hence 127 here,
        // while a bare weights_pass leaves 128.
        EXPECT_EQ(player_exploding, c.crushed ? 127 : 0) << c.what;
        EXPECT_EQ(count_particles(EXPLOSION_CANNON), c.crushed ? 64 : 0) << c.what;
    }
}

TEST_F(Weights, AWeightShotAsItReachesTheCannonStillCrushesIt) {
    box band = cannon_band();
    monsters[0].alive = 0;
    monster_type &m = monsters[4]; // column 150, over the centred cannon
    m.alive = 1;
    m.falling = 1;
    // One row is taken off for this frame's fall, after which the weight's bottom edge lies two
    // rows inside the band. The hit by the shot and the crush therefore fall in the same pass.
    m.y = band.y - images[IMG_BADDIE1]->h + 2 - 1;
    s.shot_active = 1;
    s.shot_x = shot_x_for_left(m.x + 1);
    s.shot_y = m.y + 12;
    frame();
    EXPECT_EQ(m.alive, 0);
    EXPECT_EQ(score, 1);
    EXPECT_EQ(player_exploding, 127);
    // The ten chips took slots 0 to 9; the burst took the even ones back and every free one.
    EXPECT_EQ(count_particles(EXPLOSION_MONSTER), 5);
    // The 54 slots that the chips left free plus the 5 even ones taken back from them.
    EXPECT_EQ(count_particles(EXPLOSION_CANNON), 59);
    for (int i = 1; i < 10; i += 2)
        EXPECT_EQ(explosion[i].kind, EXPLOSION_MONSTER) << "slot " << i;
}

TEST_F(Weights, EveryWeightThatReachesTheCannonBurstsItAgainInTheSamePass) {
    // Weights 13 (column 146) and 4 (column 150) both reach the centred cannon. The first
    // burst fills the empty pool (64 particles), the second takes back the 32 even slots:
    // 96 particles of four draws each.
    monsters[0].alive = 0;
    box band = cannon_band();
    for (int i : {4, 13}) {
        monsters[i].alive = 1;
        monsters[i].falling = 1;
        monsters[i].landed = 0;
        monsters[i].y = band.y - 3;
    }
    srand(11);
    std::vector<int> numbers;
    // Two bursts use 4 * 96 = 384 numbers, and the one extra is what rand() must return next if
    // the pass drew exactly that many.
    for (int i = 0; i < 4 * 96 + 1; i++)
        numbers.push_back(rand());
    srand(11);
    int landed_count, unlanded_count;
    weights_pass(&s, &landed_count, &unlanded_count);
    EXPECT_EQ(landed_count, 0);
    EXPECT_EQ(unlanded_count, 2);
    EXPECT_EQ(player_exploding, 128);
    EXPECT_EQ(count_particles(EXPLOSION_CANNON), 64);
    EXPECT_EQ(rand(), numbers.back()) << "the rand() draws of two bursts";
}

TEST_F(Weights, TheWeightsPassCountsEachWeightBeforeItFallsOrIsHit) {
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monsters[i].alive = 1;
        monsters[i].falling = 0;
        monsters[i].landed = 0;
    }
    monsters[1].landed = 1;
    monsters[2].landed = 1;
    monsters[3].alive = 0;
    monsters[0].falling = 1;
    monsters[0].y = board_y(monsters[0].x) - 1; // lands in this pass
    // Starting from -1 shows that the pass sets its results and does not add to what the caller
    // held. The second call checks this again, as it is handed 2 and 15.
    int landed_count = -1, unlanded_count = -1;
    weights_pass(&s, &landed_count, &unlanded_count);
    EXPECT_EQ(landed_count, 2);
    // Of 18 weights one is destroyed and two had landed, leaving 15, among them weight 0, which
    // lands only after it was counted. The next pass moves it over, giving 3 and 14.
    EXPECT_EQ(unlanded_count, 15);
    EXPECT_EQ(monsters[0].landed, 1);
    weights_pass(&s, &landed_count, &unlanded_count);
    EXPECT_EQ(landed_count, 3);
    EXPECT_EQ(unlanded_count, 14);
}
