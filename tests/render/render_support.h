// Helpers for the drawing tests: filling and copying the reference surfaces, the screen's
// own colours, and rectangle helpers.
#ifndef RENDER_SUPPORT_H
#define RENDER_SUPPORT_H

#include "harness.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <vector>

void copy_surface(SDL_Surface *from, SDL_Surface *to);
void fill_rgb(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b);
void fill_rect_rgb(SDL_Surface *s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue);
// What the screen would show for this colour after its own quantisation.
SDL_Color screen_rgb(Uint8 r, Uint8 g, Uint8 b);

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
