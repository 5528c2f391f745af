// Reading and writing one pixel of a surface, whatever its depth; for the tests that link the
// game's harness and for those that only look at screenshots.
#ifndef PIXELS_H
#define PIXELS_H

#include <SDL.h>

// The raw pixel value at (x, y) of a surface (lock it first where SDL needs that).
Uint32 read_pixel(SDL_Surface *s, int x, int y);
// Stores a raw value there, laid out as read_pixel reads it.
void write_pixel(SDL_Surface *s, int x, int y, Uint32 v);

#endif
