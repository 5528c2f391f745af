#include "attract_support.h"

#include <string.h>
#include <sys/stat.h>

#include <sstream>

int cell_w(void) {
    return images[IMG_LETTERS]->w / 26;
}
int cell_h(void) {
    return images[IMG_LETTERS]->h;
}

SDL_Surface *blank_like_screen(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface *s = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, r, g, b));
    return s;
}

int centred(const char *text) {
    return (screen->w - cell_w() * (int)strlen(text)) / 2;
}

void put_picture(SDL_Surface *dst, SDL_Surface *pic, int x, int y) {
    SDL_Rect at = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(pic, NULL, dst, &at);
}

void put_line(SDL_Surface *dst, int x, int y, const char *text, bool yellow) {
    int gw = cell_w();
    for (int i = 0; text[i] != 0; i++) {
        unsigned char c = (unsigned char)text[i];
        SDL_Surface *strip;
        int cell, h;
        if (c >= 'A' && c <= 'Z') {
            strip = images[yellow ? IMG_LETTERS_YELLOW : IMG_LETTERS];
            cell = c - 'A';
            h = images[IMG_LETTERS]->h;
        } else if (c >= '0' && c <= '9') {
            strip = images[yellow ? IMG_NUMBERS_YELLOW : IMG_NUMBERS];
            cell = c - '0';
            h = images[IMG_NUMBERS]->h;
        } else {
            continue;
        }
        SDL_Rect src = {(Sint16)(cell * gw), 0, (Uint16)gw, (Uint16)h};
        SDL_Rect at = {(Sint16)(x + i * gw), (Sint16)y, 0, 0};
        SDL_BlitSurface(strip, &src, dst, &at);
    }
}

SDL_Surface *drawn_page(int page) {
    static void (*const pages[NUM_PAGES])(void) = {draw_title_page, draw_instructions_page,
                                                   draw_hall_of_fame_page};
    return draw_aside(pages[page]);
}

// The first pixel whose colour differs, or false.
static bool first_difference(SDL_Surface *a, SDL_Surface *b, int *dx, int *dy) {
    Uint32 mask = a->format->Rmask | a->format->Gmask | a->format->Bmask;
    if (a->format->BytesPerPixel == 1)
        mask = 0xff;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    bool found = false;
    size_t row_bytes = (size_t)a->w * a->format->BytesPerPixel;
    for (int y = 0; y < a->h && !found; y++) {
        // Equal bytes are equal colours; only a row that differs is looked at closely.
        if (memcmp((Uint8 *)a->pixels + y * a->pitch, (Uint8 *)b->pixels + y * b->pitch,
                   row_bytes) == 0)
            continue;
        for (int x = 0; x < a->w; x++) {
            if ((read_pixel(a, x, y) & mask) != (read_pixel(b, x, y) & mask)) {
                *dx = x;
                *dy = y;
                found = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return found;
}

static bool comparable(SDL_Surface *a, SDL_Surface *b) {
    return a->w == b->w && a->h == b->h && a->format->BytesPerPixel == b->format->BytesPerPixel &&
           a->format->Rmask == b->format->Rmask && a->format->Gmask == b->format->Gmask &&
           a->format->Bmask == b->format->Bmask;
}

bool identical(SDL_Surface *a, SDL_Surface *b) {
    int x, y;
    return comparable(a, b) && !first_difference(a, b, &x, &y);
}

::testing::AssertionResult same_pixels(SDL_Surface *expected, SDL_Surface *actual,
                                       const std::string &name) {
    if (!comparable(expected, actual))
        return ::testing::AssertionFailure() << name << ": the surfaces differ in size or format";
    int x, y;
    if (!first_difference(expected, actual, &x, &y))
        return ::testing::AssertionSuccess();
    std::string dir = std::string(FF_BINARY_DIR) + "/attract-failures";
    mkdir(dir.c_str(), 0755);
    std::string want = dir + "/" + name + "-expected.bmp", got = dir + "/" + name + "-actual.bmp";
    SDL_SaveBMP(expected, want.c_str());
    SDL_SaveBMP(actual, got.c_str());
    Uint8 er, eg, eb, ar, ag, ab;
    SDL_LockSurface(expected);
    SDL_LockSurface(actual);
    SDL_GetRGB(read_pixel(expected, x, y), expected->format, &er, &eg, &eb);
    SDL_GetRGB(read_pixel(actual, x, y), actual->format, &ar, &ag, &ab);
    SDL_UnlockSurface(actual);
    SDL_UnlockSurface(expected);
    std::ostringstream msg;
    msg << name << ": first difference at (" << x << ", " << y << "): expected (" << (int)er << ", "
        << (int)eg << ", " << (int)eb << "), screen (" << (int)ar << ", " << (int)ag << ", "
        << (int)ab << "); see " << want << " and " << got;
    return ::testing::AssertionFailure() << msg.str();
}

int page_on_screen(SDL_Surface *const refs[NUM_PAGES]) {
    for (int p = 0; p < NUM_PAGES; p++)
        if (identical(refs[p], screen))
            return p;
    return -1;
}

SDL_Surface *solid_picture(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface *raw =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0xff000000u);
    SDL_FillRect(raw, NULL, SDL_MapRGBA(raw->format, r, g, b, 255));
    SDL_Surface *pic = SDL_DisplayFormatAlpha(raw);
    SDL_FreeSurface(raw);
    return pic;
}

picture_swap::picture_swap(int i, SDL_Surface *replacement) : index(i), saved(images[i]) {
    images[i] = replacement;
}

picture_swap::~picture_swap() {
    SDL_FreeSurface(images[index]);
    images[index] = saved;
}
