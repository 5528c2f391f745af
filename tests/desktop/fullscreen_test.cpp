// --fullscreen at start-up: the full-screen mode is asked for first, and when it is refused
// the game warns and opens a window as it always has.
#include "harness.h"
#include "../spine/spine_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The screen modes the start-up asked the display for.
std::vector<std::string> modes(void) {
    std::vector<std::string> m;
    // The prefix "mode(" and the closing parenthesis, six characters together, are cut off, so
    // "mode(320x240x16 any format)" becomes "320x240x16 any format". Other recorded calls are
    // passed over.
    for (const std::string &c : harness_calls)
        if (c.compare(0, 5, "mode(") == 0)
            m.push_back(c.substr(5, c.size() - 6));
    return m;
}

TEST(FullScreen, TheOptionAsksForFullScreenFirstAndFallsBackToAWindow) {
    // The modes are listed in the order they are asked for: the refused full-screen row expects
    // two requests, the other rows one.
    struct {
        Uint8 wanted;
        bool refused;
        std::vector<std::string> modes;
        Uint8 fullscreen;
        std::string warning;
    } cases[] = {
        {0, false, {"320x240x16 any format"}, 0, ""},
        {0, true, {"320x240x16 any format"}, 0, ""},
        {1, false, {"320x240x16 full screen any format"}, 1, ""},
        {1,
         true,
         {"320x240x16 full screen any format", "320x240x16 any format"},
         0,
         "Warning: Could not switch to full screen:\nno such mode here\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.wanted ? "--fullscreen" : "no option") +
                     (c.refused ? ", full screen refused" : ""));
        harness_reset();
        fullscreen_wanted = c.wanted;
        if (c.refused)
            harness_refuse = [](const std::string &call) {
                // Window requests still go through, so the fallback can succeed and the row
                // without the option is untouched by the refusal.
                if (call.find("full screen") == std::string::npos)
                    return false;
                // This text must come back as the second line of the expected warning.
                SDL_SetError("no such mode here");
                return true;
            };
        capture_stderr_begin();
        int ok = setup();
        std::string err = capture_stderr_end();
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(modes(), c.modes);
        EXPECT_EQ(fullscreen, c.fullscreen);
        EXPECT_EQ(err, c.warning);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, 320);
        EXPECT_EQ(screen->h, 240);
        finish();
    }
    // The last row leaves this global at 1, which could make a later test in the same process ask
    // for full screen.
    fullscreen_wanted = 0;
}

} // namespace
