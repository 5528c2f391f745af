// The playfield model: the board's line, the tilt of a load and the weights' start positions.
#include "harness.h"
#include "pictures.h"

#include <gtest/gtest.h>

class Playfield : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_start();
        harness_reset();
        saved_teeter = teeter;
        pivot = HEIGHT - images[IMG_TNT]->h - images[IMG_AXIS]->h - images[IMG_PANEL]->h;
    }
    void TearDown() override { teeter = saved_teeter; }
    int saved_teeter;
    int pivot;
};

// A blank picture of another size, to put in place of a loaded one.
SDL_Surface *blank_picture(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0, 0, 0, 0);
}

TEST_F(Playfield, TheBoardMeetsThePivotRowAtTheCentreWhateverTheTilt) {
    for (int t : {-1000000, -12345, -7, -1, 0, 1, 7, 31, 12345, 1000000}) {
        teeter = t;
        EXPECT_EQ(board_y(160), pivot) << "teeter " << t;
    }
}

TEST_F(Playfield, ALevelBoardLiesOnThePivotRowEverywhere) {
    teeter = 0;
    for (int x = -400; x <= 720; x++)
        ASSERT_EQ(board_y(x), pivot) << "column " << x;
}

TEST_F(Playfield, TheSlopeIsTruncatedTowardZeroAndFlattensWithTheWiderPanel) {
    struct {
        int panel_width;
        int teeter;
        int x;
        int offset; // board_y(x) - pivot row
    } cases[] =
        {
            {10, -7, 319, -1}, // (159 * -7 / 10) / 80 = -111 / 80; rounding down would give -2
            {10, 7, 0, -1},    // (-160 * 7 / 10) / 80 = -112 / 80; 7 / 10 first would give 0
            {10, -5, 319, 0},  // -795 / 10 = -79, -79 / 80 = 0; rounding the first down gives -1
            {10, 7, 319, 1},
            {10, -7, 0, 1},
            {10, 7, 100, 0}, // -420 / 10 = -42, -42 / 80 = 0
            {10, 8, 319, 1},
            {10, 1000, 0, -200}, // the line goes on steeply with the narrow panel...
            {25, 1000, 0, -80},  // ...and flatter with a wider one
            {25, 1000, 319, 79},
            {10, 10, -100, -3}, // beyond the screen's edges the line simply continues
            {10, 10, 1000, 10},
            {1, -3, 200, -1}, // 40 * -3 = -120, / 1, / 80 = -1
        };
    for (const auto &c : cases) {
        picture_swap swap(IMG_PANEL, blank_picture(c.panel_width, images[IMG_PANEL]->h));
        int swapped_pivot =
            HEIGHT - images[IMG_TNT]->h - images[IMG_AXIS]->h - images[IMG_PANEL]->h;
        teeter = c.teeter;
        EXPECT_EQ(board_y(c.x) - swapped_pivot, c.offset)
            << "panel " << c.panel_width << ", teeter " << c.teeter << ", column " << c.x;
    }
}

// The body's left column, shared by its drawing, the crushing band and the burst: centred on
// its column, and at the motion limits the wheels reach the screen's edges. An odd width
// loses its half column twice, so the right wheel then ends one column off the screen.
TEST_F(Playfield, TheCannonsBodyIsCentredAndItsWheelsReachTheEdgesAtTheLimits) {
    for (int body : {14, 15, 1}) {
        for (int wheel : {10, 7}) {
            picture_swap swap_body(IMG_CANNON, blank_picture(body, images[IMG_CANNON]->h));
            picture_swap swap_wheel(IMG_WHEEL1, blank_picture(wheel, images[IMG_WHEEL1]->h));
            SCOPED_TRACE("body " + std::to_string(body) + ", wheel " + std::to_string(wheel));
            int lim = 160 - wheel - body / 2; // the game loop's limit for cannon_x
            EXPECT_EQ(cannon_left(0), 160 - body / 2);
            EXPECT_EQ(cannon_left(0) + body / 2, 160) << "the body's middle column";
            EXPECT_EQ(cannon_left(-lim) - wheel, 0) << "the left wheel's left column";
            EXPECT_EQ(cannon_left(lim) + body + wheel, WIDTH + body % 2)
                << "the column after the right wheel";
            EXPECT_EQ(cannon_left(-200), cannon_left(0) - 200) << "off the screen it goes on";
        }
    }
}

TEST_F(Playfield, ThePivotRowFollowsThePicturesHeights) {
    picture_swap taller(IMG_PANEL, blank_picture(images[IMG_PANEL]->w, images[IMG_PANEL]->h + 5));
    teeter = 0;
    EXPECT_EQ(board_y(160), pivot - 5);
}

TEST_F(Playfield, EachLoadTiltsByItsOwnTruncatedTurn) {
    struct {
        int start;
        int pos;
        int weight;
        int after;
    } cases[] = {
        {0, -100, 10, -6},                                        // -1000 / 160 = -6.25
        {0, 100, 50, 31},    {0, 5, 10, 0},       {0, -5, 10, 0}, // toward zero, not -1
        {0, -100, 50, -31},  {100, -100, 10, 94},                 // adds to the tilt already there
        {-40, 159, 10, -31}, {7, 0, 50, 7},       {0, 16, 10, 1}, // one turn exactly
        {0, -159, 1, 0},                                          // just short of one
    };
    for (const auto &c : cases) {
        teeter = c.start;
        add_tilt(c.pos, c.weight);
        EXPECT_EQ(teeter, c.after)
            << "add_tilt(" << c.pos << ", " << c.weight << ") from " << c.start;
    }
}

TEST_F(Playfield, LoadsAreNeverTruncatedAsASum) {
    teeter = 0;
    add_tilt(10, 10); // 100 / 160 = 0 each time; the sum 200 / 160 would be 1
    add_tilt(10, 10);
    EXPECT_EQ(teeter, 0);
}

static const int START_COLUMNS[NUM_MONSTERS] = {54,  78,  102, 126, 150, 174, 198, 222, 246,
                                                242, 218, 194, 170, 146, 122, 98,  74,  50};

// Every weight in some other state than hanging at its start.
static void scramble_weights(void) {
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monsters[i].alive = (Uint8)(i % 2);
        monsters[i].falling = (Uint8)(i % 3 == 0);
        monsters[i].landed = 1;
        monsters[i].x = -1000 - i;
        monsters[i].y = 200 + i;
    }
}

TEST_F(Playfield, WeightsStartAtTheirColumnsHangingUnderTheScoreLine) {
    scramble_weights();
    reset_monsters(1);
    for (int i = 0; i < NUM_MONSTERS; i++) {
        SCOPED_TRACE(testing::Message() << "weight " << i);
        EXPECT_EQ(monsters[i].x, START_COLUMNS[i]);
        EXPECT_EQ(monsters[i].y, images[IMG_LETTERS]->h);
        EXPECT_EQ(monsters[i].alive, 1);
        EXPECT_EQ(monsters[i].falling, 0);
        EXPECT_EQ(monsters[i].landed, 0);
    }
}

// The second row of weights mirrors the first about the centre, for the weight's width.
TEST_F(Playfield, TheTwoRowsMirrorEachOtherForTheWeightPicture) {
    EXPECT_EQ(images[IMG_BADDIE1]->w, 24) << "the start columns are laid out for 24 columns";
    reset_monsters(1);
    for (int k = 0; k < 9; k++)
        EXPECT_EQ(monsters[9 + k].x + images[IMG_BADDIE1]->w, WIDTH - monsters[k].x)
            << "weights " << k << " and " << 9 + k;
}

TEST_F(Playfield, ResetWithoutClearingKeepsTheLandedOnTheBoard) {
    reset_monsters(1);
    monsters[2].landed = 1; // landed
    monsters[11].landed = 1;
    monsters[4].alive = 0; // shot while hanging or falling
    monsters[5].alive = 0;
    monsters[5].falling = 1;
    monsters[5].y = 90;
    monsters[13].alive = 0; // shot in the pass in which it landed
    monsters[13].landed = 1;
    monsters[7].falling = 1; // on its way down
    monsters[7].y = 120;
    monsters[2].y = 10; // a landed weight's row is not read; it goes back to the hang row
    reset_monsters(0);
    for (int i = 0; i < NUM_MONSTERS; i++) {
        SCOPED_TRACE(testing::Message() << "weight " << i);
        bool landed = i == 2 || i == 11 || i == 13;
        EXPECT_EQ(monsters[i].alive, 1);
        EXPECT_EQ(monsters[i].falling, 0);
        EXPECT_EQ(monsters[i].landed, landed ? 1 : 0);
        EXPECT_EQ(monsters[i].x, START_COLUMNS[i]);
        EXPECT_EQ(monsters[i].y, images[IMG_LETTERS]->h);
    }
}

TEST_F(Playfield, OnlyTheValueOneClearsTheLandedState) {
    for (int flag : {0, 2, -1, 255, 256, 257, 0x10001}) {
        scramble_weights();
        reset_monsters(flag);
        for (int i = 0; i < NUM_MONSTERS; i++)
            ASSERT_EQ(monsters[i].landed, 1) << "flag " << flag << ", weight " << i;
    }
    scramble_weights();
    reset_monsters(1);
    for (int i = 0; i < NUM_MONSTERS; i++)
        ASSERT_EQ(monsters[i].landed, 0) << "weight " << i;
}
