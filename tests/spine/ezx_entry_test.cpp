// The phone build's entry: the application object is built before the display is brought up
// and destroyed after it is shut down, and the options are read as the object left them.
// The object's life is logged among the harness's display calls.
#include "harness.h"

#include <ZApplication.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

int ezx_main(int argc, char **argv);

int zapp_type = -1;
int zapp_argc_given = -1;

void zapp_record(const char *event) {
    harness_calls.push_back(event);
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

TEST(PhoneEntry, TheApplicationObjectOutlivesEverySdlCall) {
    harness_reset();
    harness_script({quit_event()}); // the attract cycle's first frame ends the program
    char a0[] = "fulcrumfrenzy-ezx", a1[] = "-qws", a2[] = "--gamepad";
    char *argv[] = {a0, a1, a2, NULL};

    EXPECT_EQ(ezx_main(3, argv), 0);
    const std::vector<std::string> events = harness_calls;
    EXPECT_EQ(gamepad_wanted, 1) << "the option after the platform's was not read";
    gamepad_wanted = 0;

    EXPECT_EQ(zapp_type, QApplication::GuiClient);
    EXPECT_EQ(QApplication::GuiClient, 1);
    EXPECT_EQ(zapp_argc_given, 3);
    // The game's own options are read only after the object took out the platform's.
    EXPECT_STREQ(argv[1], "--gamepad");

    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "construct");
    EXPECT_EQ(events[1], "init");
    EXPECT_EQ(events[events.size() - 2], "shutdown");
    EXPECT_EQ(events.back(), "destroy");
    // It really ran: the pictures loaded and the attract cycle saw the quit.
    EXPECT_EQ(harness_drains(), 1);
    EXPECT_EQ(harness_forced_quits, 0);
}

TEST(PhoneEntry, AFailedStartUpEndsWithStatusOneAfterTheObjectIsGone) {
    harness_reset();
    harness_refuse = [](const std::string &call) {
        if (call != "init")
            return false;
        SDL_SetError("injected: video");
        return true;
    };
    char a0[] = "fulcrumfrenzy-ezx";
    char *argv[] = {a0, NULL};
    testing::internal::CaptureStderr();
    int status = ezx_main(1, argv);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Error: Couldn't initialize video:\ninjected: video\n");
    EXPECT_EQ(harness_calls,
              (std::vector<std::string>{"construct", "init", "shutdown", "destroy"}));
}
