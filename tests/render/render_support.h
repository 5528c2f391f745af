// Helpers for the drawing tests: a reference surface composed by hand with SDL, per-pixel
// comparison with the screen, made-up pictures that show faults the real ones would hide,
// and rectangle helpers.
#ifndef RENDER_SUPPORT_H
#define RENDER_SUPPORT_H

#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A surface with the screen's size and pixel format, for the expected picture.
SDL_Surface *make_like_screen(void);
void copy_surface(SDL_Surface *from, SDL_Surface *to);
void fill_rgb(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b);
void fill_rect_rgb(SDL_Surface *s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue);
// Blits a picture (or a piece of it) with its top-left corner at (x, y).
void blit_at(SDL_Surface *dst, SDL_Surface *pic, int x, int y, const SDL_Rect *src = nullptr);

// Compares every pixel with SDL_GetRGBA. On a difference both surfaces are written as BMP
// files into <build>/render-failures/ and the message names them.
::testing::AssertionResult same_pixels(SDL_Surface *expected, SDL_Surface *actual,
                                       const std::string &name);
// The colour of one pixel as SDL reads it back.
SDL_Color pixel_rgb(SDL_Surface *s, int x, int y);
// What the screen would show for this colour after its own quantisation.
SDL_Color screen_rgb(Uint8 r, Uint8 g, Uint8 b);

// Made-up pictures in the display format with per-pixel alpha, like the loaded ones.
// solid: one opaque colour. pattern: every pixel a different colour (for w < 1024, h < 32),
// so a piece cut from the wrong place is seen.
SDL_Surface *solid_picture(int w, int h, Uint8 r, Uint8 g, Uint8 b);
SDL_Surface *pattern_picture(int w, int h);

// Puts a made-up picture into images[] for the life of the object and restores the old one.
struct picture_swap {
    int index;
    SDL_Surface *saved;
    picture_swap(int i, SDL_Surface *replacement);
    ~picture_swap();
    picture_swap(const picture_swap &) = delete;
    picture_swap &operator=(const picture_swap &) = delete;
};

SDL_Rect rect(int x, int y, int w, int h);
bool operator==(const SDL_Rect &a, const SDL_Rect &b);
std::ostream &operator<<(std::ostream &os, const SDL_Rect &r);
// The part of (x, y, w, h) that lies on the 320 x 240 screen, worked out here with plain
// min and max: empty when nothing of it is on the screen.
std::vector<SDL_Rect> on_screen(int x, int y, int w, int h);
// The recorded list, rects[0] to rects[num_rects - 1].
std::vector<SDL_Rect> recorded(void);

// Clears the play state to nothing at all: no weight, no particle, level board, centred cannon.
void clear_play_state(void);

#endif
