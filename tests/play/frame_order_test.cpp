// The order of a frame's steps, as the player and the display see it: the erase pass is done
// when the frame takes its events, the play rules run between the events and the draw pass,
// and the display gets the finished picture with every changed pixel inside the rectangles
// handed over. Read at the harness's drains and display calls, never by the names of the
// functions inside, so that a step may move between files.
#include "play_support.h"

#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

typedef std::vector<Uint8> picture; // a screen's rows without the pitch's padding

picture rows_of(SDL_Surface *s) {
    picture v;
    for (int y = 0; y < s->h; y++) {
        const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch;
        v.insert(v.end(), p, p + s->w * s->format->BytesPerPixel);
    }
    return v;
}

SDL_Surface *surface_of(const picture &rows) {
    SDL_Surface *s = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    int row = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; y++)
        memcpy((Uint8 *)s->pixels + y * s->pitch, rows.data() + y * row, row);
    return s;
}

// Runs drawers on a copy of a picture, with the dirty list and rand()'s sequence left as the
// game has them (glibc's rand() shares random()'s state, which setstate swaps).
picture painted(const picture &base, void (*paint)(const loop_state *), const loop_state *s) {
    static char own_state[64];
    char *game_state = initstate(7, own_state, sizeof own_state);
    SDL_Rect saved[MAX_RECTS];
    memcpy(saved, rects, sizeof saved);
    int saved_n = num_rects;
    SDL_Surface *real = screen;
    screen = surface_of(base);
    paint(s);
    picture result = rows_of(screen);
    SDL_FreeSurface(screen);
    screen = real;
    memcpy(rects, saved, sizeof saved);
    num_rects = saved_n;
    setstate(game_state);
    return result;
}

// Everything a frame draws, painted over in the background's colour.
void erase_scene(const loop_state *s) {
    draw_plunger_left(0);
    draw_plunger_right(0);
    draw_score(0);
    if (player_exploding == 0) {
        if (s->shot_active)
            erase(shot_rect(s));
        draw_cannon(0);
    }
    draw_explosions(0);
    draw_monsters(0);
    draw_board(0);
}

// The scene, each thing over those before it.
void draw_scene(const loop_state *s) {
    draw_score(1);
    draw_plunger_left(1);
    draw_plunger_right(1);
    if (player_exploding == 0) {
        if (s->shot_active) {
            SDL_Rect r = shot_rect(s);
            SDL_BlitSurface(images[IMG_BULLET], NULL, screen, &r);
        }
        draw_cannon(1);
    }
    draw_explosions(1);
    draw_board(1);
    draw_monsters(1);
}

// Debris takes its colours and chips from rand(), so its pixels are left out of a comparison.
std::vector<SDL_Rect> debris(void) {
    std::vector<SDL_Rect> out;
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        if (explosion[i].life != 0)
            out.push_back(make_rect(explosion[i].x, explosion[i].y, 3, 3));
    return out;
}

bool inside(const std::vector<SDL_Rect> &rs, int x, int y) {
    for (const SDL_Rect &r : rs)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            return true;
    return false;
}

// Pixels where two pictures differ outside the given rectangles.
int differences(const picture &a, const picture &b, const std::vector<SDL_Rect> &skip) {
    int bpp = screen->format->BytesPerPixel, misses = 0;
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++) {
            size_t at = ((size_t)y * WIDTH + x) * bpp;
            if (memcmp(&a[at], &b[at], bpp) != 0 && !inside(skip, x, y))
                misses++;
        }
    return misses;
}

// What one frame showed: at its own drain, at the flips inside it and at its update.
struct frame_views {
    picture before;                   // the last picture handed to the display before the frame
    picture at_drain;                 // the screen when the frame took its events
    picture erased;                   // `before` with the erase pass as the state at the drain asks
    std::vector<SDL_Rect> drain_skip; // debris at the drain
    loop_state drained;               // the loop's state then
    int drain_cannon_x = 0;           // the cannon then
    loop_state updated;               // the loop's state at the update
    picture last_flip;                // the last full picture flipped during the frame, if any
    int flips = 0;
    int updates = 0;
    picture at_update;            // the screen handed over at the update
    picture drawn;                // the scene as the state at the update asks, over the base
    std::vector<SDL_Rect> handed; // the rectangles handed over
    std::vector<SDL_Rect> skip;   // debris at the update
    int drain_flips = -1;         // flips before the frame's own drain
};

class FrameOrder : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        quiet_weights();
        shown = rows_of(screen);
        harness_on_show = [this](SDL_Surface *from, int n, const SDL_Rect *r) {
            if (from != screen)
                return;
            if (!watching) {
                shown = rows_of(screen);
                return;
            }
            if (n == 0) {
                v.flips++;
                v.last_flip = rows_of(screen);
            } else {
                v.updates++;
                v.at_update = rows_of(screen);
                v.handed.assign(r, r + n);
                const picture &base = v.last_flip.empty() ? v.at_drain : v.last_flip;
                v.drawn = painted(base, draw_scene, &s);
                v.skip = debris();
                v.updated = s;
            }
            shown = rows_of(screen);
        };
        harness_on_drain = [this](int, std::vector<SDL_Event> &) {
            if (!watching || v.drain_flips >= 0)
                return; // not watched, or the tip-over's own drains
            v.drain_flips = v.flips;
            v.at_drain = rows_of(screen);
            v.erased = painted(v.before, erase_scene, &s);
            v.drain_skip = debris();
            v.drained = s;
        };
    }
    void TearDown() override {
        harness_on_show = nullptr;
        harness_on_drain = nullptr;
    }

    // One frame, with the pictures and rectangles checked that every frame must show.
    frame_views checked_frame(const std::vector<SDL_Event> &events = {}) {
        v = frame_views();
        v.before = shown;
        watching = true;
        frame(events);
        watching = false;
        EXPECT_EQ(v.updates, 1) << "one update at the end of the frame";
        EXPECT_EQ(v.drain_flips, 0) << "nothing flipped before the events";
        if (v.last_flip.empty()) {
            EXPECT_EQ(differences(v.at_drain, v.erased, v.drain_skip), 0)
                << "at the events, the erase pass is done and nothing is drawn yet";
        }
        EXPECT_EQ(differences(v.at_update, v.drawn, v.skip), 0)
            << "the display gets the scene as the rules left it, drawn in its layers";
        // Every pixel that changed on the screen since the display last had it is handed over.
        const picture &base = v.last_flip.empty() ? v.before : v.last_flip;
        EXPECT_EQ(differences(base, v.at_update, v.handed), 0)
            << "a changed pixel outside the rectangles handed over";
        return v;
    }

    frame_views v;
    bool watching = false;
    picture shown; // what the display was last handed
};

TEST_F(FrameOrder, TheRulesRunBetweenTheEventsAndTheDrawPass) {
    frames(2); // the next is an odd frame: the cannon's speed does not die down in it
    s.shot_active = 1;
    s.shot_x = -30;
    s.shot_y = 150;
    frame_views f = checked_frame({key_down(right_keys[0])});
    EXPECT_EQ(f.drained.shot_y, 150) << "the ball had not moved yet when the events came";
    EXPECT_EQ(f.drained.right_held, 0);
    EXPECT_EQ(f.updated.right_held, 1);
    EXPECT_EQ(f.updated.shot_y, 150 - 12) << "the ball flew before the update";
    EXPECT_EQ(f.drained.cannon_speed, 0);
    EXPECT_EQ(f.updated.cannon_speed, 1) << "the key speeds the cannon up in its own frame";
    // The ball is drawn where it is now (checked_frame compares the whole picture), and its
    // old place is handed over as well as its new one.
    loop_state old = s;
    old.shot_y = 150;
    SDL_Rect was = shot_rect(&old), now = shot_rect(&s);
    EXPECT_TRUE(inside(f.handed, was.x, was.y + was.h - 1));
    EXPECT_TRUE(inside(f.handed, now.x, now.y));
    EXPECT_NE(differences(f.before, f.at_update, {}), 0);
}

TEST_F(FrameOrder, ATickFrameWithABallInFlight) {
    frames(18);
    checked_frame();
    s.shot_active = 1;
    s.shot_x = -30;
    s.shot_y = 150;
    checked_frame(); // frame 20: the tilt and a release, between the events and the draw pass
    EXPECT_EQ(s.frame_count, 20);
    EXPECT_EQ(s.shot_y, 150 - 12);
}

// Where things overlap, the later layer shows: a landed weight lies over the board, the
// cannon's wheels over it too.
TEST_F(FrameOrder, ALandedWeightLiesOverTheBoard) {
    monsters[1].alive = 1;
    monsters[1].landed = 1;
    monsters[1].x = 60;
    frame();
    frame_views f = checked_frame();
    SDL_Surface *bare = draw_aside(set_level_background);
    picture under = painted(
        rows_of(bare), [](const loop_state *) { draw_board(1); }, &s);
    SDL_FreeSurface(bare);
    EXPECT_NE(differences(f.at_update, under, {}), 0);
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
    monsters[0].y = board_y(160) - images[IMG_BADDIE1]->h - 3;
    cannon_x = monsters[0].x - 160;
    checked_frame();
    ASSERT_GT(player_exploding, 0) << "the weight crushed the cannon";
    ASSERT_EQ(count_particles(EXPLOSION_CANNON), NUM_EXPLOSIONS);
    // The new debris flew once in the crushing frame: it moves after the weights' pass.
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        EXPECT_EQ(explosion[i].life, 127) << "particle " << i;
    int left = player_exploding;
    s.shot_active = 1; // a ball in the air is neither erased nor drawn meanwhile
    s.shot_y = 100;
    checked_frame({key_down(fire_keys[0])});
    EXPECT_EQ(s.shot_y, 100) << "the rules wait while the cannon is down";
    EXPECT_EQ(player_exploding, left - 1);
    EXPECT_EQ(s.fire_requested, 1);
    while (player_exploding > 1)
        frame();
    frame_views back = checked_frame();
    EXPECT_EQ(player_exploding, 0);
    EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS) << "the weights were set up again";
    // The cannon and the ball are drawn again in the frame it comes back.
    SDL_Rect ball = shot_rect(&s);
    EXPECT_TRUE(inside(back.handed, ball.x, ball.y));
}

TEST_F(FrameOrder, ATippingFrameSetsThePlayfieldUpAgainBeforeTheRestOfTheUpdate) {
    frames(18);
    checked_frame();
    teeter = 100000;
    harness_script({});
    harness_script({});
    frame_views f = checked_frame(); // frame 20: a tick
    EXPECT_EQ(f.flips, 13) << "the tip-over's flips, the last the level's background";
    SDL_Surface *background = draw_aside(set_level_background);
    EXPECT_EQ(f.last_flip, rows_of(background)) << "the scene is drawn over the bare background";
    SDL_FreeSurface(background);
    EXPECT_EQ(f.updated.shot_active, 0);
    EXPECT_EQ(teeter, 0);
    // The release tick comes after the tip-over: it finds every weight hanging again and frees
    // one, which the reset would have caught had it come first.
    EXPECT_EQ(count_weights(is_falling), 1);
    EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS - 1);
}

// The tick's tilt comes before the tip-over's check: the frame whose tilt sinks the board
// below the detonator's top tips it.
TEST_F(FrameOrder, TheTicksTiltCountsInTheFramesOwnCheck) {
    int limit = HEIGHT - images[IMG_DETONATOR]->h, right = 1;
    while (teeter = right, board_y(319) <= limit)
        right++;
    frames(18);
    checked_frame();
    cannon_x = cannon_limit();
    ASSERT_GT(cannon_x * 50 / 160, 0);
    teeter = right - 1;
    harness_script({});
    harness_script({});
    frame_views f = checked_frame(); // frame 20: a tick
    EXPECT_EQ(f.flips, 13) << "tipped in the frame of the tilt";
    EXPECT_EQ(teeter, 0);
}

TEST_F(FrameOrder, TheLevelCheckRepaintsAndThenResetsTheWeights) {
    monsters[0].alive = 0;
    frame_views f = checked_frame();
    EXPECT_EQ(level, 2);
    EXPECT_EQ(f.flips, 1) << "the new level's background";
    SDL_Surface *background = draw_aside(set_level_background);
    EXPECT_EQ(f.last_flip, rows_of(background)) << "flipped bare, before the weights are drawn";
    SDL_FreeSurface(background);
    EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS) << "and they hang in the update";
}

TEST_F(FrameOrder, AGameStartsWithTheWeightsThenTheBackground) {
    level = 7;
    int flips = harness_flips;
    start_game(&s);
    EXPECT_EQ(harness_flips, flips + 1);
    SDL_Surface *background = draw_aside(set_level_background);
    EXPECT_EQ(rows_of(screen), rows_of(background)) << "level 1's bare background";
    SDL_FreeSurface(background);
    EXPECT_EQ(count_weights(is_hanging), NUM_MONSTERS);
    EXPECT_EQ(s.frame_count, 0);
}

} // namespace
