// Whole frames: the busiest playfield stays within the list, and everything handed to
// SDL_UpdateRects lies on the screen with a nonzero size.
#include "render_support.h"

namespace {

::testing::AssertionResult all_on_screen(const std::vector<SDL_Rect> &list) {
    for (size_t i = 0; i < list.size(); i++) {
        const SDL_Rect &r = list[i];
        if (r.w < 1 || r.h < 1 || r.x < 0 || r.y < 0 || r.x + r.w > WIDTH || r.y + r.h > HEIGHT)
            return ::testing::AssertionFailure() << "entry " << i << " is " << r;
    }
    return ::testing::AssertionSuccess();
}

// Both passes of every drawer in the game loop's order, without the cannon ball.
void both_passes(void) {
    num_rects = 0;
    draw_plunger_left(0);
    draw_plunger_right(0);
    draw_score(0);
    draw_cannon(0);
    draw_explosions(0);
    draw_monsters(0);
    draw_board(0);
    draw_score(1);
    draw_plunger_left(1);
    draw_plunger_right(1);
    draw_cannon(1);
    draw_explosions(1);
    draw_board(1);
    draw_monsters(1);
}

class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_start();
        harness_reset();
        clear_play_state();
        set_background(0, 64, 64);
    }
    // Every weight on the screen: hanging, falling or landed in turn.
    static void fill_weights(void) {
        reset_monsters(1);
        for (int i = 0; i < NUM_MONSTERS; i++) {
            monsters[i].falling = i % 3 == 1;
            monsters[i].landed = i % 3 == 2;
            if (monsters[i].falling)
                monsters[i].y = 30 + 6 * i;
        }
    }
    // Every particle slot alive, spread over the screen.
    static void fill_particles(int kinds) {
        for (int i = 0; i < NUM_EXPLOSIONS; i++)
            explosion[i] = explosion_type{30,
                                          kinds == 2 ? i % 2 : EXPLOSION_MONSTER,
                                          10 + (i * 37) % 290,
                                          30 + (i * 53) % 150,
                                          1,
                                          -1};
    }
};

TEST_F(Frame, BusiestFrameOfPlayStaysWithinTheListAndTheScreen) {
    loop_state s;
    start_game(&s);
    fill_weights();
    fill_particles(1);
    cannon_x = 30;
    teeter = 300;
    s.frame_count = 1; // no tilt or release tick in the next frame
    s.shot_active = 1;
    s.shot_x = 20;
    s.shot_y = 150;
    harness_idle(1);
    game_frame(&s);

    ASSERT_EQ(harness_updates, 1);
    int tiles = (WIDTH + img_w(IMG_PANEL) - 1) / img_w(IMG_PANEL);
    EXPECT_LE((int)harness_last_update.size(), MAX_RECTS);
    EXPECT_LE((int)harness_last_update.size(), 180 + 2 * tiles);
    // The weights, the particles and the board at least were all brought to the display.
    EXPECT_GE((int)harness_last_update.size(), 2 * (NUM_MONSTERS + NUM_EXPLOSIONS + tiles));
    EXPECT_TRUE(all_on_screen(harness_last_update));
}

TEST_F(Frame, NarrowestPanelStillFitsEveryRectangle) {
    // Two columns a tile: 160 tiles a pass, which the list's capacity is made for.
    picture_swap panel(IMG_PANEL, solid_picture(2, 8, 150, 100, 50));
    fill_weights();
    fill_particles(2);
    player_exploding = 60;
    cannon_x = -50;
    teeter = 20; // with 2-column tiles this tips the ends by 20 rows
    both_passes();
    // Two per weight, particle, cannon part, plunger and score line, one per detonator.
    int expected = 2 * (NUM_MONSTERS + NUM_EXPLOSIONS + 3 + 2 + 1) + 2 + 2 * 160;
    EXPECT_EQ(num_rects, expected);
    EXPECT_LE(num_rects, MAX_RECTS);
    EXPECT_TRUE(all_on_screen(recorded()));
}

TEST_F(Frame, OneColumnPanelFillsTheListAndNoMore) {
    picture_swap panel(IMG_PANEL, solid_picture(1, 8, 150, 100, 50));
    fill_weights();
    fill_particles(2);
    player_exploding = 60;
    both_passes();
    EXPECT_EQ(num_rects, MAX_RECTS);
    EXPECT_TRUE(all_on_screen(recorded()));
}

struct tilt_case {
    int teeter;
    int cannon_x;
};

std::ostream &operator<<(std::ostream &os, const tilt_case &c) {
    return os << "teeter " << c.teeter << ", cannon_x " << c.cannon_x;
}

class SteepFrame : public Frame, public ::testing::WithParamInterface<tilt_case> {};

TEST_P(SteepFrame, BoardEndsAndParticlesOffTheScreenRecordOnlyWhatIsOnIt) {
    teeter = GetParam().teeter;
    cannon_x = GetParam().cannon_x;
    fill_weights();
    player_exploding = 40;
    const int places[][2] = {{-50, 100},  {400, 10},  {100, -10},  {100, 300}, {-2, 50},
                             {-3, -3},    {320, 240}, {318, 238},  {-1, 120},  {150, 239},
                             {-30000, 5}, {30000, 5}, {5, -30000}, {5, 30000}};
    int n = 0;
    for (const auto &p : places) {
        explosion[n] = explosion_type{10, n % 2, p[0], p[1], 0, 0};
        n++;
    }
    // Only the three particles that reach onto the screen are recorded, in both passes.
    const std::vector<SDL_Rect> showing = {rect(318, 238, 2, 2), rect(0, 120, 1, 2),
                                           rect(150, 239, 3, 1)};
    for (Uint8 visible : {0, 1}) {
        num_rects = 0;
        draw_explosions(visible);
        EXPECT_EQ(recorded(), showing) << "visible " << (int)visible;
    }
    both_passes();
    EXPECT_LT(num_rects, MAX_RECTS);
    EXPECT_TRUE(all_on_screen(recorded()));
}

INSTANTIATE_TEST_SUITE_P(Tilts, SteepFrame,
                         ::testing::Values(tilt_case{20000, 0}, tilt_case{-20000, 0},
                                           tilt_case{6000, 120}, tilt_case{-6000, -120},
                                           tilt_case{100000, -140}));

} // namespace
