// Start-up, shutdown, the main body and the handheld entry. The display's calls are logged by
// the harness (harness_calls), which can refuse any of them with an error text of our own; a
// picture is made to fail by leaving it out of a pictures folder of the test's own, the audio
// by SDL's own drivers. The main body's loops are told apart by what they show.
#include "harness.h"
#include "spine_util.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

int handheld_main(int argc, char **argv);

static const std::vector<std::string> &calls = harness_calls;

// What to make fail: an index of a picture left out or of a conversion refused, or the
// display's start or its mode; the audio by SDL's drivers (SDL_AUDIODRIVER).
static struct {
    bool video_init, audio_init, mixer, video_mode;
    int load = -1, convert = -1;
} fail;

// SDL's audio start cannot be made to fail from outside (SDL 1.2 starts it without a device),
// and it is no display call: this program defines SDL_Init in front of SDL's own, which it
// then calls, until the audio has an interface of the game's own.
extern "C" int SDL_Init(Uint32 flags) {
    static auto real = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_Init");
    if (flags == SDL_INIT_AUDIO && fail.audio_init) {
        SDL_SetError("injected: audio");
        return -1;
    }
    return real(flags);
}

static void reset_failures(void) {
    fail = {};
    harness_reset();
}

static const char *const FILES[NUM_IMAGES] = {
    "title.png",   "cannon.png",        "bullet.png",  "wheel1.png",  "wheel2.png",
    "wheel3.png",  "baddie1.png",       "panel.png",   "axis.png",    "tnt.png",
    "fuse.png",    "detonator.png",     "plunger.png", "letters.png", "letters-yellow.png",
    "numbers.png", "numbers-yellow.png"};

static int count_of(const std::string &what) {
    int n = 0;
    for (const std::string &c : calls)
        n += c == what;
    return n;
}

static bool called(const std::string &what) {
    return count_of(what) > 0;
}

static const std::string MODE = "mode(320x240x16 any format)";

// Sets up the failures asked for in `fail` and undoes them when it goes: the display's refusals,
// a pictures folder without one picture (the start-up then runs in it), the audio drivers.
struct failures {
    std::string folder, cwd;
    failures() {
        harness_refuse = [](const std::string &call) {
            if (call == "init" && fail.video_init) {
                SDL_SetError("injected: video");
                return true;
            }
            if (call == MODE && fail.video_mode) {
                SDL_SetError("injected: display");
                return true;
            }
            if (call == "format" && count_of("format") == fail.convert + 1) {
                SDL_SetError("injected: conversion");
                return true;
            }
            return false;
        };
        if (fail.load >= 0) {
            char here[4096];
            cwd = getcwd(here, sizeof here) != NULL ? here : ".";
            folder = make_temp_dir();
            mkdir((folder + "/data").c_str(), 0755);
            mkdir((folder + "/data/images").c_str(), 0755);
            for (int i = 0; i < NUM_IMAGES; i++)
                if (i != fail.load)
                    symlink((cwd + "/data/images/" + FILES[i]).c_str(),
                            (folder + "/data/images/" + FILES[i]).c_str());
            EXPECT_EQ(chdir(folder.c_str()), 0);
        }
        // SDL starts its audio without a driver, but the mixer then finds no device.
        // The mixer counts its opens (the game never closes it): closed as at the program's
        // start, it opens the device again.
        if (fail.mixer) {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            int f, c;
            Uint16 format;
            while (Mix_QuerySpec(&f, &format, &c) > 0)
                Mix_CloseAudio();
        }
    }
    ~failures() {
        harness_refuse = nullptr;
        if (!folder.empty()) {
            EXPECT_EQ(chdir(cwd.c_str()), 0);
            remove_tree(folder);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_failures();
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
    write_file(rc, "high1=7\nname1=abc\n");
    capture_stderr_begin();
    int result = setup();
    std::string err = capture_stderr_end();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(err, "");
    EXPECT_EQ(use_sound, 1);
    EXPECT_EQ(fullscreen, 0);
    std::vector<std::string> expected = {"init", "caption(Fulcrum Frenzy|Fulcrum Frenzy)", MODE};
    for (int i = 0; i < NUM_IMAGES; i++)
        expected.push_back("format");
    EXPECT_EQ(calls, expected);
    // The audio came up before the display's mode, as the mixer's 44100 Hz stereo.
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    // The table was read at the end.
    EXPECT_STREQ(high_score_names[0], "abc");
    EXPECT_EQ(high_score_scores[0], 7);

    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(screen->h, 240);
    // Each slot holds its own picture, in the display's format with an alpha channel.
    for (int i = 0; i < NUM_IMAGES; i++) {
        ASSERT_NE(images[i], nullptr) << FILES[i];
        EXPECT_NE(images[i]->format->Amask, 0u) << FILES[i] << " has no alpha channel";
        SDL_Surface *file = IMG_Load((std::string("data/images/") + FILES[i]).c_str());
        ASSERT_NE(file, nullptr) << FILES[i];
        EXPECT_EQ(images[i]->w, file->w) << FILES[i];
        EXPECT_EQ(images[i]->h, file->h) << FILES[i];
        SDL_FreeSurface(file);
    }

    harness_calls.clear();
    finish();
    EXPECT_EQ(calls, std::vector<std::string>{"shutdown"});
    EXPECT_EQ(read_file(rc).substr(0, 18), "name1=abc\nhigh1=7\n") << "written at the end";
    for (int i = 0; i < NUM_IMAGES; i++)
        EXPECT_EQ(images[i], nullptr);
}

struct failure_case {
    const char *what;
    void (*inject)(void);
    int result;
    const char *message; // the message's first line; the text after it is the error's
    const char *error;   // the error's text, where it is ours
    Uint8 use_sound;
    int formats; // display conversions asked for
    int loaded;  // pictures in their slots afterwards
};

static const std::vector<failure_case> failure_cases = {
    {"no video", [] { fail.video_init = true; }, 0,
     "Error: Couldn't initialize video:", "injected: video", 1, 0, 0},
    {"no audio", [] { fail.audio_init = true; }, 1,
     "Warning: Couldn't initialize audio:", "injected: audio", 0, NUM_IMAGES, NUM_IMAGES},
    {"no mixer", [] { fail.mixer = true; }, 1, "Warning: Could not set up 44100 Hz audio:", NULL, 0,
     NUM_IMAGES, NUM_IMAGES},
    {"no display", [] { fail.video_mode = true; }, 0,
     "Error: Could not open display:", "injected: display", 1, 0, 0},
    {"the first picture missing", [] { fail.load = 0; }, 0,
     "Error: Couldn't load image data/images/title.png:", NULL, 1, 0, 0},
    {"a later picture missing", [] { fail.load = 11; }, 0,
     "Error: Couldn't load image data/images/detonator.png:", NULL, 1, 11, 11},
    {"the last picture missing", [] { fail.load = 16; }, 0,
     "Error: Couldn't load image data/images/numbers-yellow.png:", NULL, 1, 16, 16},
    {"the first conversion failing", [] { fail.convert = 0; }, 0,
     "Error: Couldn't convert image data/images/title.png:", "injected: conversion", 1, 1, 0},
    {"a later conversion failing", [] { fail.convert = 9; }, 0,
     "Error: Couldn't convert image data/images/tnt.png:", "injected: conversion", 1, 10, 9},
};

// One message: its first line, then the error's text on one line.
static void expect_message(const std::string &err, const failure_case &c) {
    std::string first = std::string(c.message) + "\n";
    ASSERT_EQ(err.compare(0, first.size(), first), 0) << err;
    std::string rest = err.substr(first.size());
    if (c.error != NULL) {
        EXPECT_EQ(rest, std::string(c.error) + "\n");
    } else {
        EXPECT_GT(rest.size(), 1u) << "the error's text is missing";
        EXPECT_EQ(rest.find('\n'), rest.size() - 1) << err;
    }
}

// The pictures are freed once, the loaded ones at once and the converted ones by finish: the
// sanitizer build's leak check and the memcheck runs see what is not.
TEST_F(Startup, EachFailureIsReportedOnceAndFinishFreesExactlyWhatWasLoaded) {
    for (const failure_case &c : failure_cases) {
        SCOPED_TRACE(c.what);
        reset_failures();
        c.inject();
        std::string err;
        int result;
        {
            failures f;
            capture_stderr_begin();
            result = setup();
            err = capture_stderr_end();
        }
        EXPECT_EQ(result, c.result);
        expect_message(err, c);
        // A message that ends the start-up says so with its first word.
        EXPECT_EQ(err.compare(0, 6, "Error:") == 0, c.result == 0) << err;
        EXPECT_EQ(use_sound, c.use_sound);
        EXPECT_EQ(count_of("format"), c.formats);
        EXPECT_EQ(called(MODE), !fail.video_init);
        if (c.result == 1) {
            // The start-up went on past the audio's failure to the caption and the mode.
            EXPECT_EQ(calls[1], "caption(Fulcrum Frenzy|Fulcrum Frenzy)");
        } else if (c.formats > 0 && fail.convert >= 0) {
            EXPECT_EQ(calls.back(), "format") << "nothing runs after the failed step";
        }
        for (int i = 0; i < NUM_IMAGES; i++)
            EXPECT_EQ(images[i] != NULL, i < c.loaded) << "slot " << i;

        harness_calls.clear();
        finish();
        EXPECT_EQ(calls, std::vector<std::string>{"shutdown"});
        EXPECT_EQ(path_exists(rc), c.result == 1) << "the table is written only after a start";
        remove_tree(rc);
        for (int i = 0; i < NUM_IMAGES; i++)
            EXPECT_EQ(images[i], nullptr) << "slot " << i;
    }
}

TEST_F(Startup, AFailedStartUpLeavesTheStoredFileAlone) {
    const std::string stored = "high1=7\nname1=abc\n# my note\n";
    write_file(rc, stored);
    fail.load = 5;
    {
        failures f;
        capture_stderr_begin();
        EXPECT_EQ(setup(), 0);
        capture_stderr_end();
        finish();
    }
    EXPECT_EQ(read_file(rc), stored);
    EXPECT_EQ(list_dir(dir), std::vector<std::string>{".fulcrumfrenzyrc"});

    // A good start-up reads it and the shutdown writes the same rows back in the ten lines.
    reset_failures();
    ASSERT_EQ(setup(), 1);
    finish();
    EXPECT_EQ(read_file(rc), "name1=abc\nhigh1=7\nname2=BRF\nhigh2=49720\nname3=OTX\nhigh3=47340\n"
                             "name4=JUW\nhigh4=44130\nname5=GEH\nhigh5=37840\n");
}

// The main body's steps as the display saw them: the start ("init"), each attract cycle (it
// opens on the title page), each game (its frames update the screen), the shutdown.
static std::vector<std::string> steps;

static void watch_steps(void) {
    steps.clear();
    harness_on_show = [](SDL_Surface *shown, int n, const SDL_Rect *) {
        if (shown != screen)
            return;
        if (n > 0) {
            if (steps.empty() || steps.back() != "game")
                steps.push_back("game");
            return;
        }
        if (!steps.empty() && steps.back() == "title")
            return;
        SDL_Surface *page = draw_aside(draw_title_page);
        bool same = identical(page, screen);
        SDL_FreeSurface(page);
        if (same)
            steps.push_back("title");
    };
}

static std::vector<std::string> main_steps(void) {
    std::vector<std::string> all;
    if (called("init"))
        all.push_back("init");
    all.insert(all.end(), steps.begin(), steps.end());
    if (called("shutdown"))
        all.push_back("shutdown");
    return all;
}

TEST_F(Startup, TheMainBodyAlternatesAttractCycleAndGameUntilAQuit) {
    const SDL_Event start = key_down(SDLK_SPACE), leave = key_down(SDLK_ESCAPE),
                    quit = quit_event();
    struct {
        const char *what;
        bool setup_fails;
        std::vector<std::vector<SDL_Event>> drains; // one per frame of whichever loop runs
        std::vector<std::string> steps;
        int status;
    } cases[] = {
        {"quit from the attract cycle", false, {{quit}}, {"init", "title", "shutdown"}, 0},
        {"two games, the second quits",
         false,
         {{start}, {leave}, {start}, {quit}},
         {"init", "title", "game", "title", "game", "shutdown"},
         0},
        {"a game ended back to the attract cycle, then quit there",
         false,
         {{start}, {leave}, {quit}},
         {"init", "title", "game", "title", "shutdown"},
         0},
        {"a failed start-up goes straight to the shutdown and says so",
         true,
         {{start}, {quit}},
         {"init", "shutdown"},
         1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        reset_failures();
        remove_tree(rc);
        if (c.setup_fails)
            fail.load = 3;
        for (const auto &d : c.drains)
            harness_script(d);
        watch_steps();
        char name[] = "fulcrumfrenzy";
        char *argv[] = {name, NULL};
        int result;
        {
            failures f;
            capture_stderr_begin();
            result = game_main(1, argv);
            capture_stderr_end();
        }
        EXPECT_EQ(result, c.status);
        EXPECT_EQ(main_steps(), c.steps);
        EXPECT_EQ(harness_pending(), c.setup_fails ? c.drains.size() : 0u) << "drains left over";
        EXPECT_EQ(harness_forced_quits, 0);
        EXPECT_EQ(path_exists(rc), !c.setup_fails) << "the table is written after a start";
    }
}

// The exit status tells a failed start-up from a quit: a warning only still plays and quits
// with 0; every fatal failure ends with 1, after the same shutdown.
TEST_F(Startup, EveryFatalStartUpFailureEndsWithStatusOne) {
    for (const failure_case &c : failure_cases) {
        SCOPED_TRACE(c.what);
        reset_failures();
        c.inject();
        harness_script({quit_event()});
        watch_steps();
        char name[] = "fulcrumfrenzy";
        char *argv[] = {name, NULL};
        int status;
        {
            failures f;
            capture_stderr_begin();
            status = game_main(1, argv);
            capture_stderr_end();
        }
        EXPECT_EQ(status, c.result == 1 ? 0 : 1);
        EXPECT_EQ(main_steps().size() == 3 && main_steps()[1] == "title", c.result == 1);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "shutdown");
    }
}

TEST_F(Startup, TheHandheldEntryHandsItsArgumentsToTheMainBody) {
    char a0[] = "fulcrumfrenzy-handheld", a1[] = "--no-gamepad", a2[] = "--no-record-scores";
    char *argv[] = {a0, a1, a2, NULL};
    record_scores = 1;
    harness_script({quit_event()});
    EXPECT_EQ(handheld_main(3, argv), 0);
    EXPECT_EQ(record_scores, 0) << "the options were read";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "init");
    EXPECT_EQ(calls.back(), "shutdown");
    EXPECT_EQ(harness_drains(), 1) << "the attract cycle ran";
    // Options that switch nothing on leave the usual start-up.
    EXPECT_EQ(fullscreen, 0);
    EXPECT_TRUE(called(MODE));
}

TEST_F(Startup, TheHandheldEntryEndsWithTheMainBodysStatus) {
    char a0[] = "fulcrumfrenzy-handheld";
    char *argv[] = {a0, NULL};
    fail.load = 7;
    failures f;
    capture_stderr_begin();
    EXPECT_EQ(handheld_main(1, argv), 1);
    capture_stderr_end();
    EXPECT_EQ(calls.back(), "shutdown");
}
