// Helpers for the attract tests: reference pictures composed by hand from the font strips,
// pages drawn on a scratch surface, and pixel comparison with the screen.
#ifndef ATTRACT_SUPPORT_H
#define ATTRACT_SUPPORT_H

#include "harness.h"

#include <gtest/gtest.h>

#include <string>

enum { PAGE_TITLE, PAGE_INSTRUCTIONS, PAGE_HALL_OF_FAME, NUM_PAGES };

// Letter cell of the loaded (or swapped-in) white letter strip.
int cell_w(void);
int cell_h(void);

// A surface with the screen's size and pixel format, filled with one colour.
SDL_Surface *blank_like_screen(Uint8 r, Uint8 g, Uint8 b);
// The column at which a line of n cells starts when it is centred on the screen.
int centred(const char *text);
// Composes a line cell by cell from the font strips: capital letters and digits get their
// glyph, every other byte stays an empty cell.
void put_line(SDL_Surface *dst, int x, int y, const char *text, bool yellow);
void put_picture(SDL_Surface *dst, SDL_Surface *pic, int x, int y);

// Draws one page with the game's own function onto a scratch surface and returns it; the
// screen and the flip counter are left as they were.
SDL_Surface *drawn_page(int page);
// Which of the references the screen shows, or -1 for none.
int page_on_screen(SDL_Surface *const refs[NUM_PAGES]);

// Every pixel equal. On a difference both surfaces are saved as BMP files in
// <build>/attract-failures/ and the message names the first differing pixel.
::testing::AssertionResult same_pixels(SDL_Surface *expected, SDL_Surface *actual,
                                       const std::string &name);
bool identical(SDL_Surface *a, SDL_Surface *b);

// A made-up opaque picture in the display format, like the loaded ones.
SDL_Surface *solid_picture(int w, int h, Uint8 r, Uint8 g, Uint8 b);

// Puts a picture into images[] for the life of the object and frees it afterwards.
struct picture_swap {
    int index;
    SDL_Surface *saved;
    picture_swap(int i, SDL_Surface *replacement);
    ~picture_swap();
    picture_swap(const picture_swap &) = delete;
    picture_swap &operator=(const picture_swap &) = delete;
};

// A page loop's frame pacing, as the tables of both page tests give it.
struct pacing_case {
    Uint32 tick_step; // the clock's advance at every SDL_GetTicks: the frame's own work
    Uint32 delay;     // what each frame then sleeps
};
inline void PrintTo(const pacing_case &c, std::ostream *os) {
    *os << "step " << c.tick_step;
}

#endif
