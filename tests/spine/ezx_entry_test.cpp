// The phone build's entry: the application object is built before the first SDL call and
// destroyed after SDL_Quit, and the main body receives argc as the object left it.
#include "harness.h"

#include <ZApplication.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

int ezx_main(int argc, char **argv);

static std::vector<std::string> events;
int zapp_type = -1;
int zapp_argc_given = -1;
static int game_main_argc = -1;
static char **game_main_argv;
static bool fail_video; // SDL_Init(SDL_INIT_VIDEO) refuses

void zapp_record(const char *event) {
    events.push_back(event);
}

ZApplication::ZApplication(int &argc, char **argv, Type type) {
    zapp_record("construct");
    zapp_type = type;
    zapp_argc_given = argc;
    // Take out the first option, as the platform takes out its own.
    for (int i = 1; i < argc; i++)
        argv[i] = argv[i + 1];
    argc--;
}

ZApplication::~ZApplication() {
    zapp_record("destroy");
}

extern "C" {
int __real_SDL_Init(Uint32 flags);
void __real_SDL_Quit(void);
int __real__Z9game_mainiPPc(int argc, char **argv);

int __wrap_SDL_Init(Uint32 flags) {
    zapp_record(flags == SDL_INIT_VIDEO ? "SDL_Init(video)" : "SDL_Init(other)");
    if (flags == SDL_INIT_VIDEO && fail_video) {
        SDL_SetError("injected: video");
        return -1;
    }
    return __real_SDL_Init(flags);
}

void __wrap_SDL_Quit(void) {
    zapp_record("SDL_Quit");
    __real_SDL_Quit();
}

int __wrap__Z9game_mainiPPc(int argc, char **argv) {
    zapp_record("game_main");
    game_main_argc = argc;
    game_main_argv = argv;
    return __real__Z9game_mainiPPc(argc, argv);
}
}

TEST(PhoneEntry, TheApplicationObjectOutlivesEverySdlCall) {
    harness_reset();
    harness_script({quit_event()}); // the attract cycle's first frame ends the program
    char a0[] = "fulcrumfrenzy-ezx", a1[] = "-qws", a2[] = "--no-gamepad";
    char *argv[] = {a0, a1, a2, NULL};

    EXPECT_EQ(ezx_main(3, argv), 0);

    EXPECT_EQ(zapp_type, QApplication::GuiClient);
    EXPECT_EQ(QApplication::GuiClient, 1);
    EXPECT_EQ(zapp_argc_given, 3);
    EXPECT_EQ(game_main_argc, 2) << "the main body did not get argc as the object left it";
    EXPECT_EQ(game_main_argv, argv);
    // The game's own options are read only after the object took out the platform's.
    EXPECT_STREQ(argv[1], "--no-gamepad");

    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0], "construct");
    EXPECT_EQ(events[1], "game_main");
    EXPECT_EQ(events[2], "SDL_Init(video)");
    EXPECT_EQ(events[events.size() - 2], "SDL_Quit");
    EXPECT_EQ(events.back(), "destroy");
    // It really ran: the pictures loaded and the attract cycle saw the quit.
    EXPECT_EQ(harness_drains(), 1);
    EXPECT_EQ(harness_forced_quits, 0);
}

TEST(PhoneEntry, AFailedStartUpEndsWithStatusOneAfterTheObjectIsGone) {
    harness_reset();
    events.clear();
    fail_video = true;
    char a0[] = "fulcrumfrenzy-ezx";
    char *argv[] = {a0, NULL};
    testing::internal::CaptureStderr();
    int status = ezx_main(1, argv);
    std::string err = testing::internal::GetCapturedStderr();
    fail_video = false;

    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Error: Couldn't initialize video:\ninjected: video\n");
    EXPECT_EQ(events, (std::vector<std::string>{"construct", "game_main", "SDL_Init(video)",
                                                "SDL_Quit", "destroy"}));
}
