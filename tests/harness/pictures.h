// Pictures for the tests that run the game's code: references composed by hand from the
// loaded pictures, made-up pictures that show faults the real ones would hide, and a way to
// put one in place of a loaded picture.
#ifndef PICTURES_H
#define PICTURES_H

#include "fulcrum.h"
#include "pixels.h"

// A surface with the screen's size and pixel format, filled with one colour.
SDL_Surface *blank_like_screen(Uint8 r, Uint8 g, Uint8 b);

// Letter cell of the loaded (or swapped-in) white letter strip.
int cell_w(void);
int cell_h(void);
// The column at which a line starts when it is centred on the screen, a cell a character.
int centred(const char *text);
// Composes a line cell by cell from the font strips: capital letters and digits get their
// glyph, every other byte stays an empty cell.
void put_line(SDL_Surface *dst, int x, int y, const char *text, bool yellow);

// Made-up pictures in the display format with per-pixel alpha, like the loaded ones.
// solid: one opaque colour. pattern: every pixel a different colour (for w < 1024, h < 32),
// so a piece cut from the wrong place is seen.
SDL_Surface *solid_picture(int w, int h, Uint8 r, Uint8 g, Uint8 b);
SDL_Surface *pattern_picture(int w, int h);

// Puts a picture into images[] for the life of the object, then frees it and puts the
// loaded one back.
struct picture_swap {
    int index;
    SDL_Surface *saved;
    picture_swap(int i, SDL_Surface *replacement);
    ~picture_swap();
    picture_swap(const picture_swap &) = delete;
    picture_swap &operator=(const picture_swap &) = delete;
};

#endif
