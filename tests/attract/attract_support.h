// Helpers for the attract tests: the pages drawn on a scratch surface and told apart on the
// screen, and the frame pacing of the page loops.
#ifndef ATTRACT_SUPPORT_H
#define ATTRACT_SUPPORT_H

#include "harness.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <functional>

enum { PAGE_TITLE, PAGE_INSTRUCTIONS, PAGE_HALL_OF_FAME, NUM_PAGES };

// Draws one page with the game's own function onto a scratch surface and returns it; the
// screen and the flip counter are left as they were.
SDL_Surface *drawn_page(int page);
// Which of the references the screen shows, or -1 for none.
int page_on_screen(SDL_Surface *const refs[NUM_PAGES]);

// A page loop's frame pacing, as the tables of both page tests give it.
struct pacing_case {
    Uint32 tick_step; // the clock's advance at every SDL_GetTicks: the frame's own work
    Uint32 delay;     // what each frame then sleeps
};
inline void PrintTo(const pacing_case &c, std::ostream *os) {
    *os << "step " << c.tick_step;
}
// Two clock readings a frame: at its start and before the wait.
extern const pacing_case PACING_CASES[6];
// Runs a page loop for ten frames on the case's clock, the last one's event leaving it with
// `result`: each frame sleeps what is left of its 16 milliseconds.
void expect_paced(const pacing_case &c, const SDL_Event &leave, int result,
                  const std::function<int()> &loop);

#endif
