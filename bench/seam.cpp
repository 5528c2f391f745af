// Over a shared SDL (the desktop build) the benchmark defines SDL_FillRect and SDL_UpperBlit
// (SDL_BlitSurface) in front of SDL's own, found with dlsym, exported with -rdynamic. They only
// count: every call, with the same arguments, goes on to SDL's own, and its result comes back.
// The device build, all static, has none of this (its fills and blits are not counted).
#include "bench.h"

#include <dlfcn.h>
#include <stdlib.h>

const Uint8 calls_counted = 1;
Uint8 count_pictures;
picture_count picture_counts[NUM_IMAGES + 1];

// Which pixels of each picture are opaque, read once before counting: an encoded picture's
// pixels are there only while it is locked, and a lock in a frame would be SDL's work too.
static Uint8 *opaque_map[NUM_IMAGES];

static void map_opaque(int i) {
    SDL_Surface *s = images[i];
    free(opaque_map[i]);
    opaque_map[i] = (Uint8 *)calloc((size_t)s->w * s->h, 1);
    if (opaque_map[i] == NULL || s->format->BytesPerPixel != 4 || s->format->Amask == 0)
        return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        const Uint32 *p = (const Uint32 *)((const Uint8 *)s->pixels + y * s->pitch);
        for (int x = 0; x < s->w; x++)
            opaque_map[i][y * s->w + x] = (p[x] & s->format->Amask) == s->format->Amask;
    }
    SDL_UnlockSurface(s);
}

void picture_counts_reset(void) {
    for (int i = 0; i < NUM_IMAGES; i++)
        map_opaque(i);
    for (int i = 0; i <= NUM_IMAGES; i++)
        picture_counts[i] = picture_count();
}

// Which picture a surface is; NUM_IMAGES for anything else.
static int image_index(const SDL_Surface *s) {
    for (int i = 0; i < NUM_IMAGES; i++)
        if (images[i] == s)
            return i;
    return NUM_IMAGES;
}

// The pixels a blit will paint on the screen, clipped as SDL clips them, and how many of them
// come from opaque source pixels; worked out before the call, which may change the rectangles.
static void count_blit(SDL_Surface *src, const SDL_Rect *srcrect, SDL_Surface *dst,
                       const SDL_Rect *dstrect) {
    int i = image_index(src);
    int sx = 0, sy = 0, w = src->w, h = src->h;
    if (srcrect) {
        sx = srcrect->x;
        sy = srcrect->y;
        w = srcrect->w;
        h = srcrect->h;
    }
    int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
    const SDL_Rect &clip = dst->clip_rect;
    if (dx < clip.x) {
        w -= clip.x - dx;
        sx += clip.x - dx;
        dx = clip.x;
    }
    if (dy < clip.y) {
        h -= clip.y - dy;
        sy += clip.y - dy;
        dy = clip.y;
    }
    if (dx + w > clip.x + clip.w)
        w = clip.x + clip.w - dx;
    if (dy + h > clip.y + clip.h)
        h = clip.y + clip.h - dy;
    picture_counts[i].blits++;
    if (w <= 0 || h <= 0)
        return;
    picture_counts[i].pixels += (long)w * h;
    if (i == NUM_IMAGES || opaque_map[i] == NULL)
        return;
    for (int y = sy; y < sy + h; y++)
        for (int x = sx; x < sx + w; x++)
            picture_counts[i].opaque += opaque_map[i][y * src->w + x];
}

// SDL's own, found once at start in the shared SDL.
typedef int (*fill_fn)(SDL_Surface *, SDL_Rect *, Uint32);
typedef int (*blit_fn)(SDL_Surface *, SDL_Rect *, SDL_Surface *, SDL_Rect *);
static const fill_fn real_fill = (fill_fn)dlsym(RTLD_NEXT, "SDL_FillRect");
static const blit_fn real_blit = (blit_fn)dlsym(RTLD_NEXT, "SDL_UpperBlit");

// The counting, under names of its own: callgrind files the two front functions under SDL's
// names, with SDL's own.
__attribute__((noinline)) static int fill_counted(SDL_Surface *dst, SDL_Rect *dstrect,
                                                  Uint32 color) {
    frame_now.fills++;
    if (count_pictures && dst == screen) {
        picture_counts[NUM_IMAGES].blits++;
        const SDL_Rect &c = dst->clip_rect;
        SDL_Rect r = dstrect ? *dstrect : c;
        int x0 = r.x > c.x ? r.x : c.x, y0 = r.y > c.y ? r.y : c.y;
        int x1 = r.x + r.w < c.x + c.w ? r.x + r.w : c.x + c.w;
        int y1 = r.y + r.h < c.y + c.h ? r.y + r.h : c.y + c.h;
        if (x1 > x0 && y1 > y0)
            picture_counts[NUM_IMAGES].pixels += (long)(x1 - x0) * (y1 - y0);
    }
    return real_fill(dst, dstrect, color);
}

__attribute__((noinline)) static int blit_counted(SDL_Surface *src, SDL_Rect *srcrect,
                                                  SDL_Surface *dst, SDL_Rect *dstrect) {
    frame_now.blits++;
    if (count_pictures && dst == screen)
        count_blit(src, srcrect, dst, dstrect);
    return real_blit(src, srcrect, dst, dstrect);
}

extern "C" {
int SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color) {
    return fill_counted(dst, dstrect, color);
}

int SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
    return blit_counted(src, srcrect, dst, dstrect);
}
}
