/*
 * Turns the game's globals and SDL surfaces into values that drawing tests can compare and print.
 * Expected and recorded rectangles both come out as vectors, so one equality test covers count,
 * order and contents. The screen must exist before a colour is converted, since its pixel format
 * is read.
 */
#include "render_support.h"

#include <algorithm>
#include <ostream>

void copy_surface(SDL_Surface *from, SDL_Surface *to) {
    // Neither surface has an alpha channel or a colour key, so this is a plain copy.
    SDL_BlitSurface(from, NULL, to, NULL);
}

void fill_rgb(SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, r, g, b));
}

void fill_rect_rgb(SDL_Surface *s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

SDL_Color screen_rgb(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Color c = {0, 0, 0, 0};
    // Packing into the screen's pixel format and unpacking again loses whatever precision that
    // format cannot hold.
    SDL_GetRGB(SDL_MapRGB(screen->format, r, g, b), screen->format, &c.r, &c.g, &c.b);
    return c;
}

SDL_Rect rect(int x, int y, int w, int h) {
    return make_rect(x, y, w, h);
}

bool operator==(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::ostream &operator<<(std::ostream &os, const SDL_Rect &r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

std::vector<SDL_Rect> on_screen(int x, int y, int w, int h) {
    int left = std::max(x, 0), top = std::max(y, 0);
    // For (310, 0, 20, 10) the right edge is cut from 330 to 320, which leaves a width of 10.
    int right = std::min(x + w, WIDTH), bottom = std::min(y + h, HEIGHT);
    if (right <= left || bottom <= top)
        return {};
    return {rect(left, top, right - left, bottom - top)};
}

std::vector<SDL_Rect> recorded(void) {
    return std::vector<SDL_Rect>(rects, rects + num_rects);
}

void clear_play_state(void) {
    reset_playfield();
    for (int i = 0; i < NUM_MONSTERS; i++)
        monsters[i].alive = 0;
    num_rects = 0;
}
