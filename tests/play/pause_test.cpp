// --pause: P, the Pause key and a lost focus pause a game at the end of the frame that asked;
// while paused nothing moves, nothing sounds and PAUSED shows over the playfield; the same key
// or the focus coming back plays on from exactly where the game was. Without the option the
// same events change nothing.
#include "play_support.h"
#include "fake_sound.h"

#include <string.h>

#include <string>

namespace {

SDL_Event focus(Uint8 state, bool gain) {
    SDL_Event e;
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gain ? 1 : 0;
    e.active.state = state;
    return e;
}

// Everything that moves in a game, as one text.
std::string playfield(const loop_state &s) {
    std::string t = std::to_string(s.frame_count) + " cannon " + std::to_string(cannon_x) + " " +
                    std::to_string(s.cannon_speed) + " shot " + std::to_string(s.shot_active) +
                    "@" + std::to_string(s.shot_y) + " teeter " + std::to_string(teeter) +
                    " score " + std::to_string(score);
    for (int i = 0; i < NUM_MONSTERS; i++)
        t += " " + std::to_string(monsters[i].alive) + std::to_string(monsters[i].falling) + "," +
             std::to_string(monsters[i].y);
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        t += " " + std::to_string(explosion[i].life) + "," + std::to_string(explosion[i].y);
    return t;
}

SDL_Surface *copy_of_screen(void) {
    SDL_Surface *c = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    EXPECT_NE(c, nullptr);
    return c;
}

// Yellow font pixels in the middle third of the screen: the PAUSED line.
int yellow_in_band(void) {
    int n = 0;
    for (int y = HEIGHT / 3 - 16; y < HEIGHT / 3 + 16; y++)
        for (int x = 100; x < 220; x++) {
            SDL_Color c = pixel_rgb(screen, x, y);
            n += c.r > 200 && c.g > 200 && c.b < 120;
        }
    return n;
}

class Pause : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        pause_wanted = 1;
        fake_sounds_played.clear();
    }
    void TearDown() override {
        pause_wanted = 0;
        harness_on_drain = nullptr;
        harness_on_show = nullptr;
    }
    // A game under way: the cannon rolling right, a ball in the air, weights on their way.
    void get_going(void) {
        frames(30);
        frame({key_down(right_keys[0]), key_down(fire_keys[0])});
        frames(3);
        ASSERT_EQ(s.shot_active, 1);
        ASSERT_NE(s.cannon_speed, 0);
        fake_sounds_played.clear();
    }
};

struct pause_case {
    const char *what;
    SDL_Event pause, go_on;
    std::vector<SDL_Event> not_going_on; // sent while paused, each in a drain of its own
};

TEST_F(Pause, EachWayOfPausingHoldsTheGameUntilItsWayOfGoingOn) {
    const pause_case cases[] = {
        {"P, P", key_down(SDLK_p), key_down(SDLK_p), {key_up(SDLK_p), key_down(fire_keys[0])}},
        {"Pause, Pause", key_down(SDLK_PAUSE), key_down(SDLK_PAUSE), {key_down(right_keys[0])}},
        {"P, Pause", key_down(SDLK_p), key_down(SDLK_PAUSE), {mouse_motion(10, 10)}},
        {"focus lost, focus back",
         focus(SDL_APPINPUTFOCUS, false),
         focus(SDL_APPINPUTFOCUS, true),
         {focus(SDL_APPMOUSEFOCUS, true), key_down(left_keys[0])}},
        {"iconified, shown", focus(SDL_APPACTIVE, false), focus(SDL_APPACTIVE, true), {}},
        {"focus lost, P", focus(SDL_APPINPUTFOCUS, false), key_down(SDLK_p), {}},
        // A pause the player asked for outlasts a trip away from the window.
        {"P, focus back",
         key_down(SDLK_p),
         key_down(SDLK_p),
         {focus(SDL_APPINPUTFOCUS, false), focus(SDL_APPINPUTFOCUS, true)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        get_going();
        // The same game without the pause, for what it must come back to.
        std::string before = playfield(s);
        SDL_Surface *shown = nullptr;
        int update_rects = -1;
        harness_on_show = [&](SDL_Surface *, int n, const SDL_Rect *) {
            if (shown == nullptr) { // the frame's own update, before any PAUSED
                shown = copy_of_screen();
                update_rects = n;
            }
        };
        harness_script({c.pause});
        std::vector<std::string> seen;
        std::vector<int> yellow;
        harness_on_drain = [&](int, std::vector<SDL_Event> &) {
            seen.push_back(playfield(s));
            yellow.push_back(yellow_in_band());
        };
        harness_idle(3);
        for (const SDL_Event &e : c.not_going_on)
            harness_script({e});
        harness_idle(2);
        harness_script({c.go_on});
        Uint32 t0 = harness_now;
        game_frame(&s);
        harness_on_drain = nullptr;
        harness_on_show = nullptr;

        size_t paused = 3 + c.not_going_on.size() + 2 + 1;
        EXPECT_EQ(harness_pending(), 0u) << "every paused drain ran";
        ASSERT_EQ(seen.size(), 1 + paused);
        for (size_t i = 2; i < seen.size(); i++) {
            EXPECT_EQ(seen[i], seen[1]) << "paused drain " << i;
            EXPECT_GT(yellow[i], 40) << "PAUSED shows in paused drain " << i;
        }
        EXPECT_EQ(yellow[0], 0) << "no PAUSED before the pause";
        EXPECT_EQ(playfield(s), seen[1]) << "the game goes on from where it stood";
        EXPECT_NE(seen[1], before) << "the frame that asked still played";
        EXPECT_EQ(harness_now - t0, 16u * paused) << "each paused frame is paced";
        ASSERT_NE(shown, nullptr);
        EXPECT_GT(update_rects, 0);
        EXPECT_TRUE(identical(screen, shown)) << "the PAUSED band is gone without a trace";
        SDL_FreeSurface(shown);
        EXPECT_EQ(fake_sounds_played, (std::vector<int>{FAKE_SOUND_HELD, FAKE_SOUND_RELEASED}));
        // And the next frames play as if nothing had happened.
        std::string after = playfield(s);
        frame();
        EXPECT_NE(playfield(s), after);
        TearDown();
    }
}

// The ball in the air, the rolling cannon and the weights: a game paused for a while is the
// same game as one never paused, frame for frame.
TEST_F(Pause, APausedGameGoesOnAsAGameNeverPaused) {
    std::vector<std::string> straight;
    get_going();
    loop_state start = s;
    monster_type m[NUM_MONSTERS];
    explosion_type x[NUM_EXPLOSIONS];
    memcpy(m, monsters, sizeof m);
    memcpy(x, explosion, sizeof x);
    int cx = cannon_x, t = teeter, sc = score, lv = level, wf = wheel_frame;
    int pe = player_exploding;
    srand(7);
    for (int i = 0; i < 40; i++) {
        frame();
        straight.push_back(playfield(s));
    }
    s = start;
    memcpy(monsters, m, sizeof m);
    memcpy(explosion, x, sizeof x);
    cannon_x = cx, teeter = t, score = sc, level = lv, wheel_frame = wf, player_exploding = pe;
    srand(7);
    std::vector<std::string> paused;
    for (int i = 0; i < 40; i++) {
        if (i == 10) {
            harness_script({key_down(SDLK_p)});
            harness_idle(25);
            harness_script({key_down(SDLK_p)});
            game_frame(&s);
        } else {
            frame();
        }
        paused.push_back(playfield(s));
    }
    EXPECT_EQ(paused, straight);
}

TEST_F(Pause, WhilePausedEscapeLeavesAndAQuitQuits) {
    const struct {
        const char *what;
        SDL_Event e;
        Uint8 done;
        int quit;
    } cases[] = {
        {"Escape", key_down(SDLK_ESCAPE), 1, 0},
        {"quit event", quit_event(), 1, 1},
        {"Alt+F4", key_down(SDLK_F4, KMOD_LALT), 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        get_going();
        harness_script({key_down(SDLK_p)});
        harness_idle(2);
        harness_script({c.e});
        game_frame(&s);
        EXPECT_EQ(s.done, c.done);
        EXPECT_EQ(s.quit, c.quit);
        EXPECT_EQ(harness_pending(), 0u);
        EXPECT_EQ(fake_sounds_played, (std::vector<int>{FAKE_SOUND_HELD, FAKE_SOUND_RELEASED}));
        TearDown();
    }
}

TEST_F(Pause, ADirectionLetGoWhilePausedIsLetGoInTheGame) {
    frame({key_down(left_keys[0])});
    ASSERT_EQ(s.left_held, 1);
    harness_script({key_down(SDLK_p)});
    harness_script({key_up(left_keys[0])});
    harness_script({key_down(SDLK_p)});
    game_frame(&s);
    EXPECT_EQ(s.left_held, 0);
}

// A frame that asks for a pause and ends the game ends it: no pause after the last frame.
TEST_F(Pause, NoPauseAfterTheFrameThatEndsTheGame) {
    harness_script({key_down(SDLK_p), key_down(SDLK_ESCAPE)});
    harness_idle(1);
    game_frame(&s);
    EXPECT_EQ(s.done, 1);
    EXPECT_EQ(harness_pending(), 1u) << "no paused drain";
    EXPECT_TRUE(fake_sounds_played.empty());
}

TEST_F(Pause, WithoutTheOptionNoEventPauses) {
    pause_wanted = 0;
    const SDL_Event events[] = {key_down(SDLK_p), key_down(SDLK_PAUSE),
                                focus(SDL_APPINPUTFOCUS, false), focus(SDL_APPACTIVE, false)};
    for (const SDL_Event &e : events) {
        std::string before = playfield(s);
        int updates = harness_updates;
        frame({e});
        EXPECT_EQ(harness_pending(), 0u);
        EXPECT_EQ(harness_updates, updates + 1) << "one update, no PAUSED band";
        EXPECT_NE(playfield(s), before);
        frame();
    }
    EXPECT_TRUE(fake_sounds_played.empty());
    EXPECT_EQ(yellow_in_band(), 0);
}

} // namespace
