// The dirty-rectangle list: what was painted this frame, for display_update.
#include "fulcrum.h"

SDL_Rect rects[MAX_RECTS];
int num_rects;
Uint8 bkgd_r, bkgd_g, bkgd_b;

void add_rect(SDL_Rect rect) {
    if (num_rects >= MAX_RECTS)
        return;
    if (rect.w == 0 || rect.h == 0)
        return;
    // Sums in int, so nothing wraps at 16 bits.
    int x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    int width = screen->w, height = screen->h;
    if (x >= width || y >= height)
        return;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x + w >= width)
        w = width - x;
    if (y + h >= height)
        h = height - y;
    if (w <= 0 || h <= 0)
        return;
    SDL_Rect *r = &rects[num_rects++];
    r->x = (Sint16)x;
    r->y = (Sint16)y;
    r->w = (Uint16)w;
    r->h = (Uint16)h;
}

void erase(SDL_Rect rect) {
    SDL_FillRect(screen, &rect, SDL_MapRGB(screen->format, bkgd_r, bkgd_g, bkgd_b));
}
