// Start-up, shutdown, the main body and the handheld entry. The calls into SDL, SDL_image,
// SDL_mixer and between the modules are wrapped: each is recorded in `calls`, and any of
// them can be made to fail with an error text of our own.
#include "harness.h"
#include "spine_util.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

int handheld_main(int argc, char **argv);

static std::vector<std::string> calls;

static struct {
    bool video_init, audio_init, mixer, video_mode;
    int load = -1, convert = -1; // image index whose load or conversion fails
} fail;

static int loads;                                // IMG_Load calls since the reset
static std::map<SDL_Surface *, int> loaded_from; // surfaces IMG_Load gave, by image index
static std::map<SDL_Surface *, int> converted;   // surfaces SDL_DisplayFormatAlpha gave
static std::deque<int> title_results, game_results;
static int game_main_argc;
static char **game_main_argv;

static void reset_wraps(void) {
    calls.clear();
    fail = {};
    loads = 0;
    loaded_from.clear();
    converted.clear();
    title_results.clear();
    game_results.clear();
    game_main_argc = -1;
    game_main_argv = NULL;
}

extern "C" {
int __real_SDL_Init(Uint32 flags);
void __real_SDL_Quit(void);
void __real_SDL_WM_SetCaption(const char *title, const char *icon);
SDL_Surface *__real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
SDL_Surface *__real_SDL_DisplayFormatAlpha(SDL_Surface *surface);
void __real_SDL_FreeSurface(SDL_Surface *surface);
SDL_Surface *__real_IMG_Load(const char *file);
int __real_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
void __real__Z16load_high_scoresv(void);
void __real__Z16save_high_scoresv(void);
int __real__Z9game_mainiPPc(int argc, char **argv);

int __wrap_SDL_Init(Uint32 flags) {
    calls.push_back(flags == SDL_INIT_VIDEO   ? "SDL_Init(video)"
                    : flags == SDL_INIT_AUDIO ? "SDL_Init(audio)"
                                              : "SDL_Init(" + std::to_string(flags) + ")");
    if ((flags == SDL_INIT_VIDEO && fail.video_init) ||
        (flags == SDL_INIT_AUDIO && fail.audio_init)) {
        SDL_SetError(flags == SDL_INIT_VIDEO ? "injected: video" : "injected: audio");
        return -1;
    }
    return __real_SDL_Init(flags);
}

void __wrap_SDL_Quit(void) {
    calls.push_back("SDL_Quit");
    __real_SDL_Quit();
}

void __wrap_SDL_WM_SetCaption(const char *title, const char *icon) {
    calls.push_back(std::string("caption(") + title + "|" + icon + ")");
    __real_SDL_WM_SetCaption(title, icon);
}

SDL_Surface *__wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags) {
    calls.push_back("video_mode(" + std::to_string(w) + "x" + std::to_string(h) + "x" +
                    std::to_string(bpp) + (flags == SDL_ANYFORMAT ? ", any format)" : ", other)"));
    if (fail.video_mode) {
        SDL_SetError("injected: display");
        return NULL;
    }
    return __real_SDL_SetVideoMode(w, h, bpp, flags);
}

SDL_Surface *__wrap_IMG_Load(const char *file) {
    int index = loads++;
    calls.push_back(std::string("IMG_Load(") + file + ")");
    if (index == fail.load) {
        SDL_SetError("injected: picture");
        return NULL;
    }
    SDL_Surface *s = __real_IMG_Load(file);
    if (s != NULL)
        loaded_from[s] = index;
    return s;
}

SDL_Surface *__wrap_SDL_DisplayFormatAlpha(SDL_Surface *surface) {
    int index = loaded_from.count(surface) ? loaded_from[surface] : -1;
    calls.push_back("convert(" + std::to_string(index) + ")");
    if (index == fail.convert) {
        SDL_SetError("injected: conversion");
        return NULL;
    }
    SDL_Surface *s = __real_SDL_DisplayFormatAlpha(surface);
    if (s != NULL)
        converted[s] = index;
    return s;
}

void __wrap_SDL_FreeSurface(SDL_Surface *surface) {
    if (surface != NULL && surface == screen)
        calls.push_back("free(screen)");
    else if (loaded_from.count(surface))
        calls.push_back("free(loaded " + std::to_string(loaded_from[surface]) + ")");
    else if (converted.count(surface))
        calls.push_back("free(image " + std::to_string(converted[surface]) + ")");
    else
        calls.push_back("free(other)");
    loaded_from.erase(surface);
    converted.erase(surface);
    __real_SDL_FreeSurface(surface);
}

int __wrap_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    calls.push_back("Mix_OpenAudio(" + std::to_string(frequency) + ", " +
                    (format == AUDIO_S16LSB ? "S16LSB" : std::to_string(format)) + ", " +
                    std::to_string(channels) + ", " + std::to_string(chunksize) + ")");
    if (fail.mixer) {
        SDL_SetError("injected: mixer");
        return -1;
    }
    return __real_Mix_OpenAudio(frequency, format, channels, chunksize);
}

void __wrap__Z16load_high_scoresv(void) {
    calls.push_back("load_high_scores");
    __real__Z16load_high_scoresv();
}

void __wrap__Z16save_high_scoresv(void) {
    calls.push_back("save_high_scores");
    __real__Z16save_high_scoresv();
}

// The attract cycle and the game are replaced by their scripted results.
int __wrap__Z5titlev(void) {
    calls.push_back("title");
    if (title_results.empty())
        return 2;
    int r = title_results.front();
    title_results.pop_front();
    return r;
}

int __wrap__Z4gamev(void) {
    calls.push_back("game");
    if (game_results.empty())
        return 1;
    int r = game_results.front();
    game_results.pop_front();
    return r;
}

int __wrap__Z9game_mainiPPc(int argc, char **argv) {
    calls.push_back("game_main");
    game_main_argc = argc;
    game_main_argv = argv;
    return __real__Z9game_mainiPPc(argc, argv);
}
}

static const char *const FILES[NUM_IMAGES] = {
    "title.png",   "cannon.png",        "bullet.png",  "wheel1.png",  "wheel2.png",
    "wheel3.png",  "baddie1.png",       "panel.png",   "axis.png",    "tnt.png",
    "fuse.png",    "detonator.png",     "plunger.png", "letters.png", "letters-yellow.png",
    "numbers.png", "numbers-yellow.png"};

static std::vector<std::string> after(const std::string &first) {
    for (size_t i = 0; i < calls.size(); i++)
        if (calls[i] == first)
            return std::vector<std::string>(calls.begin() + (long)i, calls.end());
    return {};
}

static bool called(const std::string &what) {
    for (const std::string &c : calls)
        if (c == what)
            return true;
    return false;
}

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_reset();
        reset_wraps();
        dir = make_temp_dir();
        home.reset(new home_override(dir.c_str()));
        rc = dir + "/.fulcrumfrenzyrc";
    }
    void TearDown() override {
        home.reset();
        remove_tree(dir);
    }
    std::string dir;
    std::string rc;
    std::unique_ptr<home_override> home;
};

TEST_F(Startup, AStartUpTakesItsStepsInOrderAndPrintsNothing) {
    capture_stderr_begin();
    int result = setup();
    std::string err = capture_stderr_end();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(err, "");
    EXPECT_EQ(use_sound, 1);
    EXPECT_EQ(fullscreen, 0);
    std::vector<std::string> expected = {
        "SDL_Init(video)", "SDL_Init(audio)", "Mix_OpenAudio(44100, S16LSB, 2, 1024)",
        "caption(Fulcrum Frenzy|Fulcrum Frenzy)", "video_mode(320x240x16, any format)"};
    for (int i = 0; i < NUM_IMAGES; i++) {
        expected.push_back(std::string("IMG_Load(data/images/") + FILES[i] + ")");
        expected.push_back("convert(" + std::to_string(i) + ")");
        expected.push_back("free(loaded " + std::to_string(i) + ")");
    }
    expected.push_back("load_high_scores");
    EXPECT_EQ(calls, expected);

    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    for (int i = 0; i < NUM_IMAGES; i++) {
        ASSERT_NE(images[i], nullptr) << FILES[i];
        EXPECT_NE(images[i]->format->Amask, 0u) << FILES[i] << " has no alpha channel";
    }

    calls.clear();
    finish();
    expected = {"save_high_scores"};
    for (int i = 0; i < NUM_IMAGES; i++)
        expected.push_back("free(image " + std::to_string(i) + ")");
    expected.push_back("SDL_Quit");
    EXPECT_EQ(calls, expected);
    for (int i = 0; i < NUM_IMAGES; i++)
        EXPECT_EQ(images[i], nullptr);
}

struct failure_case {
    const char *what;
    void (*inject)(void);
    int result;
    const char *message;
    Uint8 use_sound;
    std::vector<std::string> last_calls; // how the start-up ends
    int loaded;                          // pictures in their slots afterwards
};

static const std::vector<failure_case> failure_cases = {
    {"no video",
     [] { fail.video_init = true; },
     0,
     "Error: Couldn't initialize video:\ninjected: video\n",
     1,
     {"SDL_Init(video)"},
     0},
    {"no audio",
     [] { fail.audio_init = true; },
     1,
     "Warning: Couldn't initialize audio:\ninjected: audio\n",
     0,
     {"SDL_Init(audio)", "caption(Fulcrum Frenzy|Fulcrum Frenzy)"},
     NUM_IMAGES},
    {"no mixer",
     [] { fail.mixer = true; },
     1,
     "Warning: Could not set up 44100 Hz audio:\ninjected: mixer\n",
     0,
     {"Mix_OpenAudio(44100, S16LSB, 2, 1024)", "caption(Fulcrum Frenzy|Fulcrum Frenzy)"},
     NUM_IMAGES},
    {"no display",
     [] { fail.video_mode = true; },
     0,
     "Error: Could not open display:\ninjected: display\n",
     1,
     {"video_mode(320x240x16, any format)"},
     0},
    {"the first picture missing",
     [] { fail.load = 0; },
     0,
     "Error: Couldn't load image data/images/title.png:\ninjected: picture\n",
     1,
     {"IMG_Load(data/images/title.png)"},
     0},
    {"a later picture missing",
     [] { fail.load = 11; },
     0,
     "Error: Couldn't load image data/images/detonator.png:\ninjected: picture\n",
     1,
     {"free(loaded 10)", "IMG_Load(data/images/detonator.png)"},
     11},
    {"the last picture missing",
     [] { fail.load = 16; },
     0,
     "Error: Couldn't load image data/images/numbers-yellow.png:\ninjected: picture\n",
     1,
     {"IMG_Load(data/images/numbers-yellow.png)"},
     16},
    {"the first conversion failing",
     [] { fail.convert = 0; },
     0,
     "Error: Couldn't convert image data/images/title.png:\ninjected: conversion\n",
     1,
     {"IMG_Load(data/images/title.png)", "convert(0)", "free(loaded 0)"},
     0},
    {"a later conversion failing",
     [] { fail.convert = 9; },
     0,
     "Error: Couldn't convert image data/images/tnt.png:\ninjected: conversion\n",
     1,
     {"IMG_Load(data/images/tnt.png)", "convert(9)", "free(loaded 9)"},
     9},
};

TEST_F(Startup, EachFailureIsReportedOnceAndFinishFreesExactlyWhatWasLoaded) {
    for (const failure_case &c : failure_cases) {
        SCOPED_TRACE(c.what);
        reset_wraps();
        c.inject();
        capture_stderr_begin();
        int result = setup();
        std::string err = capture_stderr_end();

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(err, c.message);
        // A message that ends the start-up says so with its first word.
        EXPECT_EQ(err.compare(0, 6, "Error:") == 0, c.result == 0) << err;
        EXPECT_EQ(use_sound, c.use_sound);
        if (c.result == 1) {
            EXPECT_EQ(calls.back(), "load_high_scores");
        } else {
            // Nothing runs after the failed step.
            ASSERT_GE(calls.size(), c.last_calls.size());
            EXPECT_EQ(
                std::vector<std::string>(calls.end() - (long)c.last_calls.size(), calls.end()),
                c.last_calls);
        }
        if (c.result == 1) {
            // The audio step is followed straight by the caption: the start-up goes on.
            std::vector<std::string> tail = after(c.last_calls[0]);
            ASSERT_GE(tail.size(), 2u);
            EXPECT_EQ(tail[1], c.last_calls[1]);
        }
        int loaded = 0;
        for (int i = 0; i < NUM_IMAGES; i++) {
            EXPECT_EQ(images[i] != NULL, i < c.loaded) << "slot " << i;
            loaded += images[i] != NULL;
        }

        calls.clear();
        finish();
        std::vector<std::string> expected;
        if (c.result == 1)
            expected.push_back("save_high_scores");
        for (int i = 0; i < loaded; i++)
            expected.push_back("free(image " + std::to_string(i) + ")");
        expected.push_back("SDL_Quit");
        EXPECT_EQ(calls, expected);
        for (int i = 0; i < NUM_IMAGES; i++)
            EXPECT_EQ(images[i], nullptr) << "slot " << i;
    }
}

TEST_F(Startup, AFailedStartUpLeavesTheStoredFileAlone) {
    const std::string stored = "high1=7\nname1=abc\n# my note\n";
    write_file(rc, stored);
    fail.load = 5;
    capture_stderr_begin();
    EXPECT_EQ(setup(), 0);
    capture_stderr_end();
    finish();
    EXPECT_EQ(read_file(rc), stored);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});

    // A good start-up reads it and the shutdown writes the same rows back in the ten lines.
    reset_wraps();
    ASSERT_EQ(setup(), 1);
    finish();
    EXPECT_EQ(read_file(rc), "name1=abc\nhigh1=7\nname2=BRF\nhigh2=49720\nname3=OTX\nhigh3=47340\n"
                             "name4=JUW\nhigh4=44130\nname5=GEH\nhigh5=37840\n");
}

static std::vector<std::string> main_steps(void) {
    std::vector<std::string> steps;
    for (const std::string &c : calls)
        if (c == "SDL_Init(video)" || c == "load_high_scores" || c == "title" || c == "game" ||
            c == "save_high_scores" || c == "SDL_Quit")
            steps.push_back(c);
    return steps;
}

TEST_F(Startup, TheMainBodyAlternatesAttractCycleAndGameUntilAQuit) {
    struct {
        const char *what;
        bool setup_fails;
        std::deque<int> titles, games;
        std::vector<std::string> steps;
        int status;
    } cases[] = {
        {"quit from the attract cycle",
         false,
         {2},
         {},
         {"SDL_Init(video)", "load_high_scores", "title", "save_high_scores", "SDL_Quit"},
         0},
        {"two games, the second quits",
         false,
         {0, 0},
         {0, 1},
         {"SDL_Init(video)", "load_high_scores", "title", "game", "title", "game",
          "save_high_scores", "SDL_Quit"},
         0},
        {"any nonzero game result quits",
         false,
         {0},
         {5},
         {"SDL_Init(video)", "load_high_scores", "title", "game", "save_high_scores", "SDL_Quit"},
         0},
        {"a game ended back to the attract cycle, then quit there",
         false,
         {0, 2},
         {0},
         {"SDL_Init(video)", "load_high_scores", "title", "game", "title", "save_high_scores",
          "SDL_Quit"},
         0},
        {"a failed start-up goes straight to the shutdown and says so",
         true,
         {0},
         {0},
         {"SDL_Init(video)", "SDL_Quit"},
         1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        reset_wraps();
        if (c.setup_fails)
            fail.load = 3;
        title_results = c.titles;
        game_results = c.games;
        char name[] = "fulcrumfrenzy";
        char *argv[] = {name, NULL};
        capture_stderr_begin();
        int result = game_main(1, argv);
        capture_stderr_end();
        EXPECT_EQ(result, c.status);
        EXPECT_EQ(main_steps(), c.steps);
        EXPECT_TRUE(title_results.empty() || c.setup_fails) << "results left over";
    }
}

// The exit status tells a failed start-up from a quit: a warning only still plays and quits
// with 0; every fatal failure ends with 1, after the same shutdown.
TEST_F(Startup, EveryFatalStartUpFailureEndsWithStatusOne) {
    for (const failure_case &c : failure_cases) {
        SCOPED_TRACE(c.what);
        reset_wraps();
        c.inject();
        title_results = {2};
        char name[] = "fulcrumfrenzy";
        char *argv[] = {name, NULL};
        capture_stderr_begin();
        int status = game_main(1, argv);
        capture_stderr_end();
        EXPECT_EQ(status, c.result == 1 ? 0 : 1);
        EXPECT_EQ(called("title"), c.result == 1);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "SDL_Quit");
    }
}

TEST_F(Startup, TheHandheldEntryHandsItsArgumentsToTheMainBody) {
    char a0[] = "fulcrumfrenzy-handheld", a1[] = "--no-gamepad", a2[] = "--no-record-scores";
    char *argv[] = {a0, a1, a2, NULL};
    title_results = {2};
    EXPECT_EQ(handheld_main(3, argv), 0);
    EXPECT_EQ(game_main_argc, 3);
    EXPECT_EQ(game_main_argv, argv);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "game_main");
    EXPECT_EQ(calls.back(), "SDL_Quit");
    // Options that switch nothing on leave the usual start-up.
    EXPECT_EQ(fullscreen, 0);
    EXPECT_TRUE(called("video_mode(320x240x16, any format)"));
}

TEST_F(Startup, TheHandheldEntryEndsWithTheMainBodysStatus) {
    char a0[] = "fulcrumfrenzy-handheld";
    char *argv[] = {a0, NULL};
    fail.load = 7;
    capture_stderr_begin();
    EXPECT_EQ(handheld_main(1, argv), 1);
    capture_stderr_end();
    EXPECT_EQ(calls.back(), "SDL_Quit");
}
