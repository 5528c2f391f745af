/*
 * Makes surfaces for tests to compare or to swap in: references composed from the loaded font
 * strips, and pictures filled with computed colours. The code reads screen and images[], so the
 * game's setup must have run first. A returned surface belongs to the caller until it is given to
 * a picture_swap, which frees it.
 */
#include "pictures.h"

#include <string.h>

SDL_Surface *blank_like_screen(Uint8 r, Uint8 g, Uint8 b) {
    SDL_PixelFormat *f = screen->format;
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel,
                                          f->Rmask, f->Gmask, f->Bmask, f->Amask);
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, r, g, b));
    return s;
}

int cell_w(void) {
    // The strip holds A to Z in equal cells: 312 pixels wide means cells of 12.
    return images[IMG_LETTERS]->w / 26;
}
int cell_h(void) {
    return images[IMG_LETTERS]->h;
}

int centred(const char *text) {
    // Four characters of 12 pixels on a 320-pixel screen start at (320 - 48) / 2 = 136. A line
    // wider than the screen starts at a negative column.
    return (screen->w - cell_w() * (int)strlen(text)) / 2;
}

void put_line(SDL_Surface *dst, int x, int y, const char *text, bool yellow) {
    int gw = cell_w();
    for (int i = 0; text[i] != 0; i++) {
        unsigned char c = (unsigned char)text[i];
        int strip, cell;
        if (c >= 'A' && c <= 'Z')
            strip = IMG_LETTERS, cell = c - 'A';
        else if (c >= '0' && c <= '9')
            strip = IMG_NUMBERS, cell = c - '0';
        else
            continue;
        // A yellow glyph is cut with its white twin's height.
        SDL_Rect src = {(Sint16)(cell * gw), 0, (Uint16)gw, (Uint16)images[strip]->h};
        int from = !yellow ? strip : strip == IMG_LETTERS ? IMG_LETTERS_YELLOW : IMG_NUMBERS_YELLOW;
        // The column follows i, which also counts skipped characters: in "A B" the B lands two
        // cells after the A.
        blit_at(dst, images[from], x + i * gw, y, &src);
    }
}

static SDL_Surface *rgba_surface(int w, int h) {
    Uint32 rm, gm, bm, am;
    // Either way the bytes lie in memory as red, green, blue, alpha.
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
        rm = 0xff000000, gm = 0x00ff0000, bm = 0x0000ff00, am = 0x000000ff;
    else
        rm = 0x000000ff, gm = 0x0000ff00, bm = 0x00ff0000, am = 0xff000000;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, rm, gm, bm, am);
}

// Takes over s and frees it, so callers keep only the converted surface.
static SDL_Surface *to_display(SDL_Surface *s) {
    SDL_Surface *d = SDL_DisplayFormatAlpha(s);
    SDL_FreeSurface(s);
    return d;
}

SDL_Surface *solid_picture(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface *s = rgba_surface(w, h);
    SDL_FillRect(s, NULL, SDL_MapRGBA(s->format, r, g, b, 255));
    return to_display(s);
}

SDL_Surface *pattern_picture(int w, int h) {
    SDL_Surface *s = rgba_surface(w, h);
    // Steps of 8 survive a 5-6-5 screen, so the copy on the screen stays unique too.
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            SDL_Rect p = {(Sint16)x, (Sint16)y, 1, 1};
            // Red tells 32 columns apart, green the blocks of 32 and blue the rows: pixel (37, 2)
            // gets (40, 8, 16).
            SDL_FillRect(s, &p,
                         SDL_MapRGBA(s->format, (Uint8)(x % 32 * 8), (Uint8)(x / 32 * 8),
                                     (Uint8)(y * 8), 255));
        }
    }
    return to_display(s);
}

// The old picture is saved before the body overwrites the slot. Swaps of one index must end in
// reverse order, or a freed picture returns to the slot.
picture_swap::picture_swap(int i, SDL_Surface *replacement) : index(i), saved(images[i]) {
    images[i] = replacement;
}

picture_swap::~picture_swap() {
    SDL_FreeSurface(images[index]);
    images[index] = saved;
}
