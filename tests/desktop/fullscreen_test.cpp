// --fullscreen at start-up: the full-screen mode is asked for first, and when it is refused
// the game warns and opens a window as it always has.
#include "harness.h"
#include "../spine/spine_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> modes;
bool refuse_full_screen;

} // namespace

extern "C" {
SDL_Surface *__real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);

SDL_Surface *__wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags) {
    std::string m = std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bpp);
    if (flags & SDL_FULLSCREEN)
        m += " full screen";
    if (flags & SDL_ANYFORMAT)
        m += " any format";
    if (flags & ~(Uint32)(SDL_FULLSCREEN | SDL_ANYFORMAT))
        m += " and more";
    modes.push_back(m);
    if ((flags & SDL_FULLSCREEN) && refuse_full_screen) {
        SDL_SetError("no such mode here");
        return NULL;
    }
    return __real_SDL_SetVideoMode(w, h, bpp, flags);
}
}

namespace {

TEST(FullScreen, TheOptionAsksForFullScreenFirstAndFallsBackToAWindow) {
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
        modes.clear();
        fullscreen_wanted = c.wanted;
        refuse_full_screen = c.refused;
        capture_stderr_begin();
        int ok = setup();
        std::string err = capture_stderr_end();
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(modes, c.modes);
        EXPECT_EQ(fullscreen, c.fullscreen);
        EXPECT_EQ(err, c.warning);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, 320);
        EXPECT_EQ(screen->h, 240);
        finish();
    }
    fullscreen_wanted = 0;
}

} // namespace
