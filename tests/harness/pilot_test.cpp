// The pilot's modes that the whole run, the sound recording and ff-run play by (the hunt, the
// dodge, the crash), and the keys it presses: the build's own, or only those both builds
// share, each one a script can name.
#include "harness.h"
#include "pilot.h"
#include "platform.h"
#include "script.h"

#include <gtest/gtest.h>

#include <set>
#include <stdlib.h>

namespace {

struct run {
    loop_state s;
    pilot p;
    std::vector<SDL_Event> pressed; // every event the pilot gave
    std::vector<int> modes;         // the mode it gave each one in
};

int weight_column(int i) {
    return monsters[i].x + img_w(IMG_BADDIE1) / 2 - CENTRE_X;
}

// The weight whose column is nearest the cannon's start at the centre.
int weight_above_centre(void) {
    int best = 0;
    for (int i = 1; i < NUM_MONSTERS; i++)
        if (abs(weight_column(i)) < abs(weight_column(best)))
            best = i;
    return best;
}

// A game with one weight falling from the top at weight `index`'s column (-1: the one above
// the cannon), every other gone; returns its index.
int start_one_weight(run *r, int index) {
    harness_start();
    harness_reset();
    harness_dry_limit = 0;
    srand(1);
    start_game(&r->s);
    if (index < 0)
        index = weight_above_centre();
    for (int i = 0; i < NUM_MONSTERS; i++)
        monsters[i].alive = i == index;
    monsters[index].falling = 1;
    monsters[index].y = 0;
    pilot_start(&r->p, 7);
    return index;
}

// Frames of the game with the pilot at each frame's drain, until done() or max frames.
template <class F> int play(run *r, int max, F done) {
    harness_on_drain = [r](int, std::vector<SDL_Event> &batch) {
        if (batch.empty()) {
            pilot_frame_events(&r->p, &r->s, batch);
            r->pressed.insert(r->pressed.end(), batch.begin(), batch.end());
            r->modes.resize(r->pressed.size(), r->p.mode);
        }
    };
    int frames = 0;
    while (frames < max && !done()) {
        game_frame(&r->s);
        frames++;
    }
    harness_on_drain = nullptr;
    return frames;
}

} // namespace

TEST(Pilot, TheHuntShootsDownTheFallingWeightBeforeItLands) {
    for (int index : {0, NUM_MONSTERS / 2, NUM_MONSTERS - 1}) {
        static run r;
        r = run();
        start_one_weight(&r, index);
        int column = weight_column(index);
        pilot_set_mode(&r.p, PILOT_HUNT, PILOT_FOREVER);
        play(&r, 2000, [] { return score > 0 || player_exploding > 0; });
        EXPECT_EQ(score, 1) << "weight " << index << " at column " << column;
        EXPECT_EQ(player_exploding, 0) << "weight " << index;
        EXPECT_LE(abs(cannon_x - column), img_w(IMG_BADDIE1) / 2)
            << "the cannon under weight " << index;
    }
}

// Kept out of the way, the cannon outlives the weight's landing; stood under it, it does not.
TEST(Pilot, TheDodgeKeepsClearOfAFallingWeightAndTheCrashStandsUnderIt) {
    const struct {
        int mode;
        bool crushed;
    } cases[] = {{PILOT_DODGE, false}, {PILOT_CRASH, true}};
    for (const auto &c : cases) {
        static run r;
        r = run();
        int index = start_one_weight(&r, -1);
        pilot_set_mode(&r.p, c.mode, PILOT_FOREVER);
        bool crushed = false;
        play(&r, 2000, [&] {
            crushed = crushed || player_exploding > 0;
            return monsters[index].landed || crushed;
        });
        EXPECT_EQ(crushed, c.crushed) << "mode " << c.mode;
        EXPECT_EQ(score, 0) << "mode " << c.mode << " fires nothing";
        if (!c.crushed) {
            EXPECT_TRUE(monsters[index].landed);
            EXPECT_GE(abs(cannon_x - weight_column(index)), 60);
        }
    }
}

// Long stretches of every mode the pilot picks for itself, noise among them.
static const run &long_run(bool shared) {
    static run r;
    r = run();
    start_one_weight(&r, 0);
    r.p.shared_keys = shared;
    play(&r, 20000, [] { return false; });
    EXPECT_GE(r.p.mode_counts[PILOT_NOISE], 1);
    return r;
}

static std::set<SDLKey> keys_pressed(const run &r, bool shared) {
    std::set<SDLKey> keys;
    for (const SDL_Event &e : r.pressed) {
        char word[64];
        if (shared) {
            EXPECT_TRUE(script_event_word(&e, word, sizeof word)) << "event type " << (int)e.type;
        }
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            keys.insert(e.key.keysym.sym);
    }
    return keys;
}

TEST(Pilot, SharedKeysAreOnlyThoseBothBuildsReadAlike) {
    std::set<SDLKey> want = {SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN, SDLK_SPACE,
                             SDLK_F4,   SDLK_a,     SDLK_UP,     SDLK_DOWN};
    EXPECT_EQ(keys_pressed(long_run(true), true), want);
}

// Its own keys are this build's, as its --buttons setting reads them: it plays with every move
// and fire key it has and no other, presses keys this build ignores (the other build's among
// them) only in its stretches of noise, and never one that leaves the game.
TEST(Pilot, OwnKeysAreThoseOfTheBuildItIsLinkedWith) {
    const struct {
        int buttons;
        bool shift_fires; // on the handheld, --buttons makes left Shift a fire button
    } cases[] = {{BUTTONS_AS_BUILT, false}, {BUTTONS_KEYBOARD, !FF_PROFILE_EZX}};
    for (const auto &c : cases) {
        buttons_wanted = c.buttons;
        const run &r = long_run(false);
        buttons_wanted = BUTTONS_AS_BUILT;
        std::set<SDLKey> keys = keys_pressed(r, false), played;
        int leaving = 0;
        for (size_t i = 0; i < r.pressed.size(); i++) {
            const SDL_Event &e = r.pressed[i];
            if (e.type == SDL_KEYDOWN && r.modes[i] != PILOT_NOISE)
                played.insert(e.key.keysym.sym);
            if (leave_asked(&e) != ASKS_NOTHING)
                leaving++;
        }
        EXPECT_EQ(leaving, 0) << "presses that leave the game; buttons " << c.buttons;
#if FF_PROFILE_EZX
        std::set<SDLKey> want = {SDLK_LEFT,  SDLK_RIGHT,  SDLK_PLUS,
                                 SDLK_MINUS, SDLK_RETURN, SDLK_SPACE};
        EXPECT_TRUE(keys.count(SDLK_TAB)) << "the handheld's left key, which the phone ignores";
#else
        std::set<SDLKey> want = {SDLK_LEFT,   SDLK_RIGHT, SDLK_TAB,   SDLK_BACKSPACE,
                                 SDLK_RETURN, SDLK_SPACE, SDLK_LCTRL, SDLK_LALT};
        if (c.shift_fires)
            want.insert(SDLK_LSHIFT);
        EXPECT_TRUE(keys.count(SDLK_PLUS)) << "the phone's left key, which the handheld ignores";
#endif
        EXPECT_EQ(played, want) << "the keys it plays with; buttons " << c.buttons;
    }
}
