// Pixels for the tests: reading and writing one of any depth, and comparing two surfaces
// colour by colour. Nothing here needs the game, so the tests that only look at screenshots
// link it too.
#ifndef PIXELS_H
#define PIXELS_H

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

// The raw pixel value at (x, y) of a surface (lock it first where SDL needs that).
Uint32 read_pixel(SDL_Surface *s, int x, int y);
// Stores a raw value there, laid out as read_pixel reads it.
void write_pixel(SDL_Surface *s, int x, int y, Uint32 v);
// The colour of one pixel as SDL reads it back (the surface is locked here).
SDL_Color pixel_rgb(SDL_Surface *s, int x, int y);

// Every pixel the same colour and alpha, as SDL_GetRGBA reads each surface. On a difference
// both surfaces are saved as BMP files in <build>/pixel-failures/ and the message counts the
// differing pixels and names the first.
::testing::AssertionResult same_pixels(SDL_Surface *expected, SDL_Surface *actual,
                                       const std::string &name);
// The same test without the files and the message, quick enough for every frame.
bool identical(SDL_Surface *a, SDL_Surface *b);

// Blits a picture (or a piece of it) with its top-left corner at (x, y).
void blit_at(SDL_Surface *dst, SDL_Surface *pic, int x, int y, const SDL_Rect *src = nullptr);

#endif
