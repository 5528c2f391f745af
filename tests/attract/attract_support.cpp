/*
 * Pages are drawn aside as references, the screen is matched against them, and page loops run on a
 * scripted clock to check their sleeps.
 */
#include "attract_support.h"

SDL_Surface *drawn_page(int page) {
    static void (*const pages[NUM_PAGES])(void) = {draw_title_page, draw_instructions_page,
                                                   draw_hall_of_fame_page};
    return draw_aside(pages[page]);
}

int page_on_screen(SDL_Surface *const refs[NUM_PAGES]) {
    for (int p = 0; p < NUM_PAGES; p++)
        if (identical(refs[p], screen))
            return p;
    return -1;
}

// The delay is 16 less the step, never below zero: 5 leaves 11, 100 leaves 0.
const pacing_case PACING_CASES[6] = {{0, 16}, {1, 15}, {5, 11}, {15, 1}, {16, 0}, {100, 0}};

void expect_paced(const pacing_case &c, const SDL_Event &leave, int result,
                  const std::function<int()> &loop) {
    harness_tick_step = c.tick_step;
    harness_idle(9);
    harness_script({leave});
    EXPECT_EQ(loop(), result);
    EXPECT_EQ(harness_drains(), 10);
    // With no time left, the loop must skip the delay call altogether.
    EXPECT_EQ(harness_delays, c.delay > 0 ? 10 : 0);
    EXPECT_EQ(harness_slept, 10 * c.delay);
}
