// Which game event asks for which effect, and at which frame: the game's modules linked with
// the fake that notes every sound_play. Each case is written as "step:effect ...", where the
// step is the number of drains begun when the effect was asked for: in a game, the frame
// (frame 1 drains once, so its effects are at step 1); a tip-over drains twice more; on the
// initials page, step 0 is before its first frame.
#include "../play/play_support.h"
#include "fake_sound.h"

#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

const char *const effect_names[NUM_SOUNDS] = {"fire",      "hit",       "land",  "crush",
                                              "explosion", "countdown", "level", "letter",
                                              "confirm",   "highscore"};

// The drains' start marks turned into the table's text.
std::vector<size_t> marks;

void start_noting(void) {
    fake_sounds_played.clear();
    marks.clear();
    harness_on_drain = [](int, std::vector<SDL_Event> &) {
        marks.push_back(fake_sounds_played.size());
    };
}

std::string noted(void) {
    harness_on_drain = nullptr;
    std::string text;
    for (size_t i = 0; i < fake_sounds_played.size(); i++) {
        int step = 0;
        for (size_t m : marks)
            step += m <= i;
        int effect = fake_sounds_played[i];
        text += (text.empty() ? "" : " ") + std::to_string(step) + ":" +
                (effect == FAKE_SOUND_STOP_TAILS ? "stop" : effect_names[effect]);
    }
    return text;
}

int weight_w(void) {
    return images[IMG_BADDIE1]->w;
}
int weight_h(void) {
    return images[IMG_BADDIE1]->h;
}
// The ball's top row in the frame it is fired, the cannon at the centre.
int first_ball_y(void) {
    return board_y(160) - images[IMG_WHEEL1]->h - images[IMG_CANNON]->h / 2 - 12;
}

struct game_case {
    const char *name;
    std::function<void()> arrange;              // the playfield after start_game
    std::vector<std::vector<SDL_Event>> script; // one batch per drain from the first
    int frames;                                 // game frames run
    const char *heard;
};
void PrintTo(const game_case &c, std::ostream *os) {
    *os << c.name;
}

// Weight 1 hanging above the cannon, its bottom where the ball's top is five frames on.
void weight_in_the_balls_way(void) {
    quiet_weights();
    monster_type *m = &monsters[1];
    m->alive = 1;
    m->falling = m->landed = 0;
    m->x = 160 - weight_w() / 2;
    m->y = first_ball_y() - 4 * 12 - weight_h();
}

const game_case game_cases[] = {
    {"AFireKeyFiresAndASecondWhileTheBallFliesDoesNot",
     [] { quiet_weights(); },
     {{key_down(SDLK_SPACE)}, {}, {key_down(SDLK_SPACE)}},
     4,
     "1:fire"},
    {"TheBallHitsAWeight", weight_in_the_balls_way, {{key_down(SDLK_SPACE)}}, 7, "1:fire 5:hit"},
    {"TheLastWeightShotDownEndsTheLevelAFrameLater",
     [] {
         weight_in_the_balls_way();
         monsters[0].alive = 0;
     },
     {{key_down(SDLK_SPACE)}},
     7,
     "1:fire 5:hit 6:level"},
    {"AWeightLandsOnTheBoard",
     [] {
         quiet_weights();
         monsters[1] = monsters[0];
         monsters[1].x = 10;
         monsters[1].y = board_y(10) - 3; // a pixel a frame at level 1
     },
     {},
     5,
     "3:land"},
    {"AWeightFallsOnTheCannonOnce",
     [] {
         quiet_weights();
         box band = cannon_band();
         monsters[1] = monsters[0];
         monsters[1].x = 160 - weight_w() / 2;
         monsters[1].y = band.y - weight_h() - 2;
     },
     {},
     5,
     "2:crush"},
    {"NoWeightLeftEndsTheLevel",
     [] {
         for (int i = 0; i < NUM_MONSTERS; i++)
             monsters[i].alive = 0;
     },
     {},
     1,
     "1:level"},
    {"EveryWeightLandedEndsTheLevel",
     [] {
         for (int i = 0; i < NUM_MONSTERS; i++) {
             monsters[i].falling = 0;
             monsters[i].landed = 1;
         }
     },
     {},
     1,
     "1:level"},
    // The explosion as the sequence begins, a beep with each number before its last drain.
    {"TheBoardTipsOver",
     [] {
         quiet_weights();
         teeter = 100000;
     },
     {},
     2,
     "1:explosion 2:countdown 2:countdown 2:countdown"},
    {"NothingHappensNothingIsHeard", [] { quiet_weights(); }, {}, 60, ""},
};

class GameSounds : public PlayTest, public ::testing::WithParamInterface<game_case> {};

TEST_P(GameSounds, EachEventAsksForItsEffectInItsFrame) {
    const game_case &c = GetParam();
    c.arrange();
    for (const std::vector<SDL_Event> &batch : c.script)
        harness_script(batch);
    start_noting();
    for (int i = 0; i < c.frames; i++)
        game_frame(&s);
    EXPECT_EQ(noted(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Table, GameSounds, ::testing::ValuesIn(game_cases),
                         [](const ::testing::TestParamInfo<game_case> &i) {
                             return std::string(i.param.name);
                         });

// --- the pages between games ----------------------------------------------------------------

class PageSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char dir[] = "/tmp/fulcrum-sound-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        home_dir = dir;
        harness_start();
    }
    static void TearDownTestSuite() {
        std::string rm = "rm -rf '" + home_dir + "'";
        if (system(rm.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << home_dir;
    }
    void SetUp() override {
        harness_reset();
        setenv("HOME", home_dir.c_str(), 1);
        for (int i = 0; i < NUM_HIGH_SCORES; i++) {
            snprintf(high_score_names[i], sizeof high_score_names[i], "AAA");
            high_score_scores[i] = 100 * (NUM_HIGH_SCORES - i);
        }
    }
    static std::string home_dir;
};
std::string PageSounds::home_dir;

// Every page of the cycle shown, stepped through with Left and Right, then left with Escape;
// whatever still rang from the page before is stopped before the first frame.
TEST_F(PageSounds, TheAttractPagesAreSilent) {
    harness_idle(700);
    harness_script({key_down(SDLK_RIGHT)});
    harness_script({key_down(SDLK_RIGHT)});
    harness_script({key_down(SDLK_LEFT)});
    harness_script({key_down(SDLK_ESCAPE)});
    start_noting();
    EXPECT_EQ(title(), 2);
    EXPECT_EQ(noted(), "0:stop");
}

// The page opens by silencing the game's tails; a score that opens no page leaves them alone.
struct entry_case {
    const char *name;
    int score;
    std::vector<std::vector<SDL_Event>> script;
    const char *heard;
};
void PrintTo(const entry_case &c, std::ostream *os) {
    *os << c.name;
}

const entry_case entry_cases[] = {
    {"StepsAndConfirmsUpToTheStoredRow",
     450,
     {{key_down(SDLK_UP)},
      {},
      {key_down(SDLK_DOWN)},
      {key_down(SDLK_RETURN)},
      {key_down(SDLK_RETURN)},
      {key_down(SDLK_RETURN)}},
     "0:stop 0:highscore 1:letter 3:letter 4:confirm 5:confirm 6:confirm"},
    {"EscapeIsSilent",
     450,
     {{key_down(SDLK_UP)}, {key_down(SDLK_ESCAPE)}},
     "0:stop 0:highscore 1:letter"},
    {"AScoreThatEarnsNoRowIsSilent", 50, {{key_down(SDLK_UP)}}, ""},
};

class EntrySounds : public PageSounds, public ::testing::WithParamInterface<entry_case> {};

TEST_P(EntrySounds, EachKeyAsksForItsEffectInItsFrame) {
    const entry_case &c = GetParam();
    score = c.score;
    for (const std::vector<SDL_Event> &batch : c.script)
        harness_script(batch);
    harness_script({key_down(SDLK_ESCAPE)});
    start_noting();
    EXPECT_EQ(enter_initials(), 0);
    EXPECT_EQ(noted(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Table, EntrySounds, ::testing::ValuesIn(entry_cases),
                         [](const ::testing::TestParamInfo<entry_case> &i) {
                             return std::string(i.param.name);
                         });

} // namespace
