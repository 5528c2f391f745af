// The order of a frame's steps. The drawers, the play rules and the calls the loop makes for
// the ball are wrapped (see tests.cmake) and logged by name; the real ones still run.
#include "play_support.h"

#include <string>

static std::vector<std::string> trace;
static bool tracing;
static int depth; // inside a drawer: its own erases, rectangles and blits are not logged

static void note(const std::string &what) {
    if (tracing)
        trace.push_back(what);
}
static std::string rect_text(const SDL_Rect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h);
}

#define DRAWER(mangled, name)                                                                      \
    void __real_##mangled(Uint8 visible);                                                          \
    void __wrap_##mangled(Uint8 visible) {                                                         \
        note(std::string(name) + "(" + std::to_string(visible) + ")");                             \
        depth++;                                                                                   \
        __real_##mangled(visible);                                                                 \
        depth--;                                                                                   \
    }
#define STEP(mangled, name)                                                                        \
    void __real_##mangled(void);                                                                   \
    void __wrap_##mangled(void) {                                                                  \
        note(name);                                                                                \
        __real_##mangled();                                                                        \
    }

extern "C" {
DRAWER(_Z17draw_plunger_lefth, "plunger_left")
DRAWER(_Z18draw_plunger_righth, "plunger_right")
DRAWER(_Z10draw_scoreh, "score")
DRAWER(_Z11draw_cannonh, "cannon")
DRAWER(_Z15draw_explosionsh, "explosions")
DRAWER(_Z13draw_monstersh, "monsters")
DRAWER(_Z10draw_boardh, "board")
STEP(_Z9tilt_tickv, "tilt_tick")
STEP(_Z12release_tickv, "release_tick")
STEP(_Z20set_level_backgroundv, "set_level_background")

void __real__Z12weights_passP10loop_statePiS1_(loop_state *s, int *landed, int *unlanded);
void __wrap__Z12weights_passP10loop_statePiS1_(loop_state *s, int *landed, int *unlanded) {
    note("weights_pass");
    __real__Z12weights_passP10loop_statePiS1_(s, landed, unlanded);
}
void __real__Z11level_checkii(int landed, int unlanded);
void __wrap__Z11level_checkii(int landed, int unlanded) {
    note("level_check");
    __real__Z11level_checkii(landed, unlanded);
}
void __real__Z15move_explosionsi(int frame_count);
void __wrap__Z15move_explosionsi(int frame_count) {
    note("move_explosions " + std::to_string(frame_count));
    __real__Z15move_explosionsi(frame_count);
}
void __real__Z14reset_monstersi(int clear_landed);
void __wrap__Z14reset_monstersi(int clear_landed) {
    note("reset_monsters " + std::to_string(clear_landed));
    __real__Z14reset_monstersi(clear_landed);
}
void __real__Z14explode_cannoni(int cx);
void __wrap__Z14explode_cannoni(int cx) {
    note("explode_cannon " + std::to_string(cx));
    __real__Z14explode_cannoni(cx);
}
// The check calls the sequence from its own file, where no wrap reaches: a check that tipped
// the board marks where it began.
int __real__Z14check_tip_overP10loop_state(loop_state *s);
int __wrap__Z14check_tip_overP10loop_state(loop_state *s) {
    size_t at = trace.size();
    int tipped = __real__Z14check_tip_overP10loop_state(s);
    if (tipped && tracing)
        trace.insert(trace.begin() + (long)at, "tip_over");
    return tipped;
}
void __real__Z5erase8SDL_Rect(SDL_Rect r);
void __wrap__Z5erase8SDL_Rect(SDL_Rect r) {
    if (depth == 0)
        note("erase " + rect_text(r));
    __real__Z5erase8SDL_Rect(r);
}
void __real__Z8add_rect8SDL_Rect(SDL_Rect r);
void __wrap__Z8add_rect8SDL_Rect(SDL_Rect r) {
    if (depth == 0)
        note("add_rect " + rect_text(r));
    __real__Z8add_rect8SDL_Rect(r);
}
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
    if (depth == 0 && src == images[IMG_BULLET])
        note("blit ball " + std::to_string(dstrect->x) + "," + std::to_string(dstrect->y) +
             (srcrect == NULL ? " whole" : " part"));
    return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}
}

class FrameOrder : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        quiet_weights();
        trace.clear();
        tracing = false;
        depth = 0;
        harness_on_drain = [this](int, std::vector<SDL_Event> &) {
            note("drain " + std::to_string(s.frame_count));
        };
    }
    void TearDown() override { tracing = false; }
    // The trace of one frame, which must also have handed its rectangles to the display.
    std::vector<std::string> traced_frame(const std::vector<SDL_Event> &events = {}) {
        trace.clear();
        int updates = harness_updates;
        tracing = true;
        frame(events);
        tracing = false;
        EXPECT_EQ(harness_updates, updates + 1);
        return trace;
    }
};

typedef std::vector<std::string> steps;

static const steps erase_without_cannon = {"plunger_left(0)", "plunger_right(0)", "score(0)"};
static const steps erase_after_cannon = {"explosions(0)", "monsters(0)", "board(0)"};
static const steps draw_before_cannon = {"score(1)", "plunger_left(1)", "plunger_right(1)"};
static const steps draw_after_cannon = {"explosions(1)", "board(1)", "monsters(1)"};

static steps join(std::initializer_list<steps> parts) {
    steps all;
    for (const auto &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(FrameOrder, AnOrdinaryFrameErasesCountsDrainsPlaysMovesDebrisAndDraws) {
    steps expected = join({erase_without_cannon,
                           {"cannon(0)"},
                           erase_after_cannon,
                           {"drain 1", "weights_pass", "level_check", "move_explosions 1"},
                           draw_before_cannon,
                           {"cannon(1)"},
                           draw_after_cannon});
    EXPECT_EQ(traced_frame(), expected);
}

TEST_F(FrameOrder, ATickFrameWithABallInFlight) {
    frames(19);
    s.shot_active = 1;
    s.shot_x = -30;
    s.shot_y = 150;
    SDL_Rect before = shot_rect(&s);
    SDL_Rect after = before;
    after.y -= 12;
    steps expected =
        join({erase_without_cannon,
              {"erase " + rect_text(before), "add_rect " + rect_text(before)},
              {"cannon(0)"},
              erase_after_cannon,
              {"drain 20", "tilt_tick", "release_tick", "weights_pass", "level_check",
               "move_explosions 20"},
              draw_before_cannon,
              {"blit ball " + std::to_string(after.x) + "," + std::to_string(after.y) + " whole",
               "add_rect " + rect_text(after)},
              {"cannon(1)"},
              draw_after_cannon});
    EXPECT_EQ(traced_frame(), expected);
}

TEST_F(FrameOrder, TheDisplayGetsTheRectanglesOfBothPasses) {
    frame();
    EXPECT_EQ(harness_last_update.size(), (size_t)num_rects);
    ASSERT_GT(num_rects, 0);
    for (int i = 0; i < num_rects; i++) {
        EXPECT_EQ(harness_last_update[i].x, rects[i].x) << i;
        EXPECT_EQ(harness_last_update[i].y, rects[i].y) << i;
        EXPECT_EQ(harness_last_update[i].w, rects[i].w) << i;
        EXPECT_EQ(harness_last_update[i].h, rects[i].h) << i;
    }
}

TEST_F(FrameOrder, WhileTheCannonIsDownOnlyTheDebrisMovesUntilItComesBack) {
    quiet_weights();
    monsters[0].y = board_y(160) - images[IMG_BADDIE1]->h - 3;
    cannon_x = monsters[0].x - 160;
    steps crush = join({erase_without_cannon,
                        {"cannon(0)"},
                        erase_after_cannon,
                        {"drain 1", "weights_pass", "explode_cannon " + std::to_string(cannon_x),
                         "level_check", "move_explosions 1"},
                        draw_before_cannon,
                        draw_after_cannon});
    EXPECT_EQ(traced_frame(), crush);
    steps down = join({erase_without_cannon,
                       erase_after_cannon,
                       {"drain 2", "move_explosions 2"},
                       draw_before_cannon,
                       draw_after_cannon});
    s.shot_active = 1; // a ball in the air is neither erased nor drawn meanwhile
    s.shot_y = 100;
    EXPECT_EQ(traced_frame({key_down(fire_keys[0])}), down);
    frames(125);
    steps back = join({erase_without_cannon,
                       erase_after_cannon,
                       {"drain 128", "reset_monsters 0", "move_explosions 128"},
                       draw_before_cannon,
                       {"blit ball " + std::to_string(shot_rect(&s).x) + ",100 whole",
                        "add_rect " + rect_text(shot_rect(&s))},
                       {"cannon(1)"},
                       draw_after_cannon});
    EXPECT_EQ(traced_frame(), back);
}

TEST_F(FrameOrder, ATippingFrameSetsThePlayfieldUpAgainBeforeTheRestOfTheUpdate) {
    frames(19);
    teeter = 100000;
    steps expected = join(
        {erase_without_cannon,
         {"cannon(0)"},
         erase_after_cannon,
         {"drain 20", "tilt_tick", "tip_over", "drain 20", "set_level_background", "drain 20",
          "reset_monsters 1", "release_tick", "weights_pass", "level_check", "move_explosions 20"},
         draw_before_cannon,
         {"cannon(1)"},
         draw_after_cannon});
    EXPECT_EQ(traced_frame(), expected);
}

TEST_F(FrameOrder, TheLevelCheckRepaintsAndThenResetsTheWeights) {
    monsters[0].alive = 0;
    steps expected = join({erase_without_cannon,
                           {"cannon(0)"},
                           erase_after_cannon,
                           {"drain 1", "weights_pass", "level_check", "set_level_background",
                            "reset_monsters 0", "move_explosions 1"},
                           draw_before_cannon,
                           {"cannon(1)"},
                           draw_after_cannon});
    EXPECT_EQ(traced_frame(), expected);
}

TEST_F(FrameOrder, AGameStartsWithTheWeightsThenTheBackground) {
    trace.clear();
    tracing = true;
    start_game(&s);
    tracing = false;
    EXPECT_EQ(trace, (steps{"reset_monsters 1", "set_level_background"}));
    EXPECT_EQ(s.frame_count, 0);
}
