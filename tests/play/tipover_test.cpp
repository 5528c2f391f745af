// The board tips over: when it counts, the flashes and the countdown, what the player's events
// do meanwhile, and the playfield that play goes on with.
// What the sequence shows is read at each flip of the harness's display, with the clock.
#include "play_support.h"

#include <string.h>
#include <string>

// Tips the board by forcing teeter to an extreme, then checks the sequence from outside: by the
// drains it takes, the time it sleeps and the screens it flips. A tipping frame takes three event
// batches in order: its own, one before the flashes and one after the countdown. The display hook
// installed in SetUp() appends to sequence while logging is on, and the flash test switches that
// on from a drain hook. The other tests compare the play state after the frame, or what game()
// returns.
struct shown_entry {
    Uint32 slept;            // the clock's sleeps so far
    std::vector<Uint8> rows; // the screen's rows as flipped, without the pitch's padding
};
static std::vector<shown_entry> sequence;
static bool logging;

static std::vector<Uint8> screen_rows(SDL_Surface *s) {
    // A surface that needs locking has valid pixels only between lock and unlock, so the rows are
    // copied out in between.
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    std::vector<Uint8> v;
    for (int y = 0; y < s->h; y++) {
        const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch;
        // Only the visible bytes are taken, 640 a row for 320 pixels of 2 bytes, since padding may
        // differ between two surfaces that show the same picture.
        v.insert(v.end(), p, p + s->w * s->format->BytesPerPixel);
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    return v;
}

class TipOver : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        // Both variables are static and outlive a test, so entries left by an earlier one have to
        // go.
        sequence.clear();
        logging = false;
        harness_on_show = [](SDL_Surface *shown, int n, const SDL_Rect *) {
            // The pixels are copied at once, because the same surface is drawn over for the next
            // flip. Calls with a rectangle count other than 0 are passed over.
            if (logging && n == 0)
                sequence.push_back({harness_slept, screen_rows(shown)});
        };
        // The row of the detonator's top when it stands on the bottom of the screen. A board end
        // exactly on this row does not tip yet.
        limit = HEIGHT - images[IMG_DETONATOR]->h;
    }
    void TearDown() override { logging = false; }
    // A frame that tips the board over at its right end, with these events in the two drains
    // of the sequence.
    void tipping_frame(const std::vector<SDL_Event> &before, const std::vector<SDL_Event> &during,
                       const std::vector<SDL_Event> &in_frame = {}) {
        // Far beyond the tipping point, so the board goes over whatever the weights add. The three
        // batches are handed out in the order they are queued; the frame's own is queued even when
        // empty, or the events meant for the sequence would arrive one drain early.
        teeter = 100000;
        harness_script(in_frame);
        harness_script(before);
        harness_script(during);
        game_frame(&s);
    }
    int limit;
};

static bool tipped(int drains_in_frame) {
    // One drain belongs to the frame itself and two to the sequence, so an ordinary frame counts
    // 1.
    return drains_in_frame == 3;
}

TEST_F(TipOver, TheBoardTipsOnlyWhenAnEndSinksStrictlyBelowTheDetonatorsTop) {
    int right = 1, left = -1;
    // The comma sets teeter before board_y() reads it. The loop stops at the first value that puts
    // the end below the limit, so right tips and right - 1 does not; the second loop finds the
    // same border on the left.
    while (teeter = right, board_y(319) <= limit)
        right++;
    while (teeter = left, board_y(0) <= limit)
        left--;
    teeter = right;
    ASSERT_LT(board_y(0), limit) << "only the right end is down";
    struct {
        int teeter;
        bool tips;
    } cases[] = {{right - 1, false},  {right, true},      {left + 1, false}, {left, true},
                 {right + 500, true}, {left - 500, true}, {0, false}};
    for (const auto &c : cases) {
        // A new game each time, since a tipped board has been reset and teeter must be set after
        // the start.
        start_game(&s);
        teeter = c.teeter;
        int drains = harness_drains();
        frame();
        EXPECT_EQ(tipped(harness_drains() - drains), c.tips) << "teeter " << c.teeter;
        EXPECT_EQ(teeter, c.tips ? 0 : c.teeter) << "teeter " << c.teeter;
    }
}

// One run of game(): the events for the two drains inside the sequence, and the outcome they
// should lead to.
struct result_case {
    const char *what;
    std::vector<SDL_Event> before, during;
    int result; // what game() returns; -1: play goes on
};

TEST_F(TipOver, TheSequencesResultDecidesWhetherTheGameGoesOn) {
    const result_case cases[] = {
        {"no events", {}, {}, -1},
        {"Escape before", {key_down(SDLK_ESCAPE)}, {}, 0},
        {"Escape during the countdown", {}, {key_down(SDLK_ESCAPE)}, 0},
        {"quit before", {quit_event()}, {}, 1},
        {"quit during", {}, {quit_event()}, 1},
        {"Alt+F4 during", {}, {key_down(SDLK_F4, KMOD_LALT)}, 1},
        {"right Alt+F4 before", {key_down(SDLK_F4, KMOD_RALT)}, {}, 1},
        {"quit then Escape: the last one wins", {quit_event(), key_down(SDLK_ESCAPE)}, {}, 0},
        {"Escape before, Alt+F4 during",
         {key_down(SDLK_ESCAPE)},
         {key_down(SDLK_F4, KMOD_LALT)},
         1},
        {"quit before, Escape during", {quit_event()}, {key_down(SDLK_ESCAPE)}, 0},
        {"F4 alone and a released Escape", {key_down(SDLK_F4)}, {key_up(SDLK_ESCAPE)}, -1},
        {"game keys and the mouse",
         {key_down(SDLK_RETURN), mouse_motion(10, 10)},
         {key_down(SDLK_RIGHT), mouse_button_down()},
         -1},
    };
    for (const auto &c : cases) {
        // The counters are compared with absolute numbers below, so each case starts them afresh.
        harness_reset();
        // Once game() is running, the test gets its turn only inside a drain, so teeter is set in
        // the first one, ahead of the frame's tilt check.
        harness_on_drain = [](int drain, std::vector<SDL_Event> &) {
            if (drain == 0)
                teeter = -100000; // frame 1 tips the left end down
        };
        harness_script({});
        harness_script(c.before);
        harness_script(c.during);
        harness_idle(4);
        harness_script({key_down(SDLK_ESCAPE)});
        int result = game();
        // When play goes on, the Escape queued last ends the game, and that returns 0 as well.
        EXPECT_EQ(result, c.result < 0 ? 0 : c.result) << c.what;
        // Play that goes on runs the tipping frame, four idle ones and the one with Escape: 6
        // frames and 8 drains. Otherwise the tipping frame is the last, with 3 drains.
        int frames = c.result < 0 ? 6 : 1;
        EXPECT_EQ(harness_drains(), 2 + frames) << c.what;
        EXPECT_EQ(harness_updates, frames) << c.what << ": every frame ran to its end";
        EXPECT_EQ(harness_forced_quits, 0) << c.what;
    }
    // Left in place, the hook would tip the board in the first drain of a later test.
    harness_on_drain = nullptr;
}

TEST_F(TipOver, TheBoardCannonAndWeightsAreSetUpAgainButScoreLevelAndDebrisStay) {
    level = 5;
    score = 123;
    cannon_x = 40;
    s.cannon_speed = 6;
    s.shot_active = 1;
    s.shot_x = 40;
    s.shot_y = 100;
    monsters[2].landed = 1;
    monsters[11].landed = 1;
    monsters[5].alive = 0;
    monsters[1].falling = 1;
    monsters[1].y = 90;
    // Debris loses one life a frame: 20 becomes 17 after the two frames below and the tipping one.
    explosion[9] = {20, EXPLOSION_MONSTER, 100, 50, 1, -1};
    frame({key_down(right_keys[0])});
    frame({mouse_motion(300, 10)});
    ASSERT_EQ(s.frame_count, 2);
    Uint32 slept = harness_slept;
    int delays = harness_delays;
    tipping_frame({}, {});
    // Eight flashes of 100 ms and three digits of 1000 ms make 3800 ms in 11 delays; a pacing
    // delay would add to both.
    EXPECT_EQ(harness_slept - slept, 3800u) << "and no pacing delay after the long frame";
    EXPECT_EQ(harness_delays - delays, 11);
    EXPECT_EQ(s.done, 0);
    EXPECT_EQ(teeter, 0);
    EXPECT_EQ(cannon_x, 0);
    EXPECT_EQ(s.cannon_speed, 0);
    EXPECT_EQ(s.shot_active, 0);
    EXPECT_EQ(s.shot_x, 0);
    EXPECT_EQ(s.shot_y, 0);
    EXPECT_EQ(s.left_held + s.right_held + s.seek_active, 0);
    EXPECT_EQ(s.seek_x, 0);
    EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS);
    EXPECT_EQ(score, 123);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(s.frame_count, 3);
    EXPECT_EQ(explosion[9].life, 17) << "the debris flies on";
    // Two levels share a background row: level 5 gives (5 - 1) / 2 = 2, as level 6 would.
    const Uint8 *row = bkgd_colors[(5 - 1) / 2];
    EXPECT_EQ(bkgd_r, row[0]);
    EXPECT_EQ(bkgd_g, row[1]);
    EXPECT_EQ(bkgd_b, row[2]);
    // The right key was pressed and never released, so a remembered press would move the cannon
    // within these frames.
    frames(10);
    EXPECT_EQ(cannon_x, 0) << "the held key was forgotten";
    EXPECT_EQ(s.cannon_speed, 0);
}

TEST_F(TipOver, HeldKeysAndTheMouseTargetAreForgotten) {
    struct {
        const char *what;
        std::vector<SDL_Event> before;
    } cases[] = {
        {"left held", {key_down(left_keys[0])}},
        {"right held", {key_down(right_keys.back())}},
        {"the mouse", {mouse_motion(300, 20)}},
    };
    for (const auto &c : cases) {
        start_game(&s);
        frames(2);
        // The input gets an ordinary frame of its own before the board tips, so it has taken
        // effect and there is something to forget.
        frame(c.before);
        tipping_frame({}, {});
        EXPECT_EQ(s.left_held + s.right_held + s.seek_active, 0) << c.what;
        frames(10);
        EXPECT_EQ(cannon_x, 0) << c.what;
    }
}

TEST_F(TipOver, KeysPressedDuringTheSequenceAreLost) {
    tipping_frame({key_down(left_keys[0]), key_down(fire_keys[0])},
                  {key_down(right_keys[0]), key_down(fire_keys[0])});
    EXPECT_EQ(s.left_held + s.right_held + s.fire_requested + s.shot_active, 0);
    frames(5);
    EXPECT_EQ(cannon_x, 0);
    EXPECT_EQ(s.shot_active, 0);
}

TEST_F(TipOver, TheRestOfTheTippingFrameStillPlaysAndDraws) {
    // No weight is left in play, but the reset comes first: the weights pass and the level
    // check that follow it find all eighteen hanging, and the draw pass paints them.
    for (int i = 0; i < NUM_MONSTERS; i++)
        monsters[i].alive = 0;
    int updates = harness_updates;
    tipping_frame({}, {});
    // The frame still ends with its one screen update, although the sequence has flipped the
    // screen several times.
    EXPECT_EQ(harness_updates, updates + 1);
    EXPECT_GT(num_rects, 0) << "drawn after set_background emptied the list";
    EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS)
        << "all weights hang: no level ended in the frame";
    // A level check made before the reset would have found no weight alive and raised the level.
    EXPECT_EQ(level, 1);
}

TEST_F(TipOver, TheScreenFlashesYellowAndBlackFourTimesThenCountsDownInTheMiddle) {
    level = 5;
    frame();
    int flips = harness_flips;
    Uint32 slept = harness_slept;
    // Stays -1 if the drain never comes, so the check below fails rather than passing by chance.
    int flips_at_first_drain = -1;
    // Only the sequence is logged: from its first drain to its second.
    harness_on_drain = [&](int drain, std::vector<SDL_Event> &) {
        if (drain == 2)
            flips_at_first_drain = harness_flips;
        // Drain 0 was the plain frame's and drain 1 is the tipping frame's own, so 2 opens the
        // sequence and 3 closes it. The background flip comes before drain 3 and is logged too.
        logging = drain == 2;
    };
    tipping_frame({}, {});
    // The hook holds references to this test's locals and must not outlive them.
    harness_on_drain = nullptr;
    logging = false;
    EXPECT_EQ(flips_at_first_drain, flips + 1) << "the playfield is shown before the first drain";
    // One flip of the playfield, eight flashes, three digits and the background make 13; the first
    // falls before logging starts.
    EXPECT_EQ(harness_flips, flips + 13);

    Uint32 yellow = SDL_MapRGB(screen->format, 255, 255, 64);
    Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    const Uint8 *row = bkgd_colors[(5 - 1) / 2];
    Uint32 level_colour = SDL_MapRGB(screen->format, row[0], row[1], row[2]);
    // With a black level colour, the returning background could not be told from the black screens
    // before it.
    ASSERT_NE(level_colour, black);
    int lh = images[IMG_LETTERS]->h;
    int text_y = screen->h / 2 - lh / 2;

    // Flips at 100 ms steps, then one a second, then the level's background; each as it was
    // drawn: a whole colour, or black with the yellow digit in the middle.
    SDL_Surface *ref = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h,
                                            screen->format->BitsPerPixel, screen->format->Rmask,
                                            screen->format->Gmask, screen->format->Bmask, 0);
    ASSERT_TRUE(ref != NULL);
    auto shown_as = [&](Uint32 colour, int digit) {
        SDL_FillRect(ref, NULL, colour);
        if (digit >= 0) {
            // The letter sheet holds 26 glyphs of equal width, and the digits use the same width,
            // so digit 3 starts at column 3 * gw of its sheet.
            int gw = images[IMG_LETTERS]->w / 26;
            SDL_Rect src = {(Sint16)(gw * digit), 0, (Uint16)gw, (Uint16)images[IMG_NUMBERS]->h};
            // The digit fills the middle cell of a centred field three glyphs wide: with a
            // 320-column screen and gw = 10, (320 - 30) / 2 + 10 = 155.
            SDL_Rect dst = {(Sint16)((screen->w - 3 * gw) / 2 + gw), (Sint16)text_y, 0, 0};
            SDL_BlitSurface(images[IMG_NUMBERS_YELLOW], &src, ref, &dst);
        }
        return screen_rows(ref);
    };
    struct {
        Uint32 at;
        Uint32 colour;
        int digit; // -1: none
    } expected[] = {
        {0, yellow, -1},   {100, black, -1}, {200, yellow, -1}, {300, black, -1},
        {400, yellow, -1}, {500, black, -1}, {600, yellow, -1}, {700, black, -1},
        {800, black, 3},   {1800, black, 2}, {2800, black, 1},
    };
    const size_t n = sizeof expected / sizeof expected[0];
    // Has to stop the test on a mismatch, because the code below indexes sequence up to n.
    ASSERT_EQ(sequence.size(), n + 1) << "the flashes, the countdown and the background";
    for (size_t i = 0; i < n; i++) {
        SCOPED_TRACE("flip " + std::to_string(i));
        EXPECT_EQ(sequence[i].slept - slept, expected[i].at);
        EXPECT_TRUE(sequence[i].rows == shown_as(expected[i].colour, expected[i].digit));
    }
    // The level's own colour comes back last, with the fuse, the TNT and the axis on it.
    EXPECT_EQ(sequence[n].slept - slept, 3800u);
    // The expected picture is drawn on a surface of its own, which this test has to free.
    SDL_Surface *background = draw_aside(set_level_background);
    EXPECT_TRUE(sequence[n].rows == screen_rows(background));
    // Checks the reference itself: equal screens would prove little if both had the wrong colour.
    EXPECT_EQ(read_pixel(background, 0, 0), level_colour);
    SDL_FreeSurface(background);
    SDL_FreeSurface(ref);
}
