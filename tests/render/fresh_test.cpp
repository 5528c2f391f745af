// A program of its own, so that no set_background has run before it.
#include "render_support.h"

TEST(FreshStart, EraseBeforeTheFirstBackgroundPaintsBlack) {
    harness_start();
    EXPECT_EQ(bkgd_r, 0);
    EXPECT_EQ(bkgd_g, 0);
    EXPECT_EQ(bkgd_b, 0);
    fill_rgb(screen, 255, 255, 255);
    SDL_Surface *want = blank_like_screen(255, 255, 255);
    fill_rect_rgb(want, rect(10, 20, 30, 40), 0, 0, 0);
    erase(rect(10, 20, 30, 40));
    EXPECT_TRUE(same_pixels(want, screen, "fresh-erase"));
    SDL_FreeSurface(want);
}
