// The benchmark's hooks on the shared fake display (tests/harness/display_fake.cpp, in place
// of src/layer/display.cpp): the fake clock, the scripted events and what reaches the display,
// counted. Over a shared SDL (the desktop build) this program
// also defines SDL_FillRect and SDL_UpperBlit (SDL_BlitSurface) in front of SDL's own, found
// with dlsym. They count each fill and blit, but they also change what is drawn: with
// `suppress_drawing` set they draw nothing (the game's own draws in the "full" rows, which the
// full repaint replaces, and in the "none" rows), and with `chip_source` set a debris chip is
// cut from that surface in place of the weight's picture. Otherwise they call SDL's own with
// the same arguments. Over the device build's static SDL nothing stands in front of SDL: the
// fills and blits are not counted, and the game's own draws are held back by an empty clip
// rectangle on the screen, which SDL's own clipping turns into no drawing at all.
#include "bench.h"
#include "display.h"
#include "rand_aside.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT (void)0 // a device build: no valgrind there
#endif

void (*drain_hook)(int drain);
void (*delay_hook)(void);
int draw_mode = MODE_DIRTY;
Uint8 suppress_drawing;
const loop_state *full_state;
Uint8 copy_to_display;
int scaled_display;
frame_record records[MAX_FRAMES];
int num_records;
Uint8 frame_on_delay;
Uint8 hash_frames;
Uint8 use_callgrind;
Uint8 count_pictures;
SDL_Surface *chip_source;
picture_count picture_counts[NUM_IMAGES + 1];

uint64_t now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

// The open frame.
static Uint8 frame_open;
static uint64_t frame_t0;
static uint64_t frame_paused_ns;
static long frame_allocs0;
static frame_record frame_now;

static void collect_toggle(void) {
    if (use_callgrind)
        CALLGRIND_TOGGLE_COLLECT;
}

// Marks for the instruction counter of qemu-user (tools/qemu-count): it counts the calling
// thread's instructions from an entry of bench_count_on to one of bench_count_off, and ends a
// frame at bench_count_frame (or drops it at bench_count_drop). Each stores its own value so
// that the compiler cannot fold them into one.
extern "C" {
volatile int bench_count_last;
__attribute__((noinline, used)) void bench_count_on(void) {
    bench_count_last = 1;
}
__attribute__((noinline, used)) void bench_count_off(void) {
    bench_count_last = 2;
}
__attribute__((noinline, used)) void bench_count_frame(void) {
    bench_count_last = 3;
}
__attribute__((noinline, used)) void bench_count_drop(void) {
    bench_count_last = 4;
}
}

#ifdef FF_BENCH_STATIC_SDL
const Uint8 calls_counted = 0;
#else
const Uint8 calls_counted = 1;
#endif

void hold_drawing(Uint8 on) {
    suppress_drawing = on;
#ifdef FF_BENCH_STATIC_SDL
    SDL_Rect none = {0, 0, 0, 0};
    SDL_SetClipRect(screen, on ? &none : NULL);
#endif
}

void frame_begin(void) {
    memset(&frame_now, 0, sizeof frame_now);
    frame_paused_ns = 0;
    frame_allocs0 = alloc_main;
    frame_open = 1;
    alloc_counting = 1;
    collect_toggle();
    bench_count_on();
    frame_t0 = now_ns();
}

static uint32_t hash_screen(void) {
    uint32_t h = 2166136261u;
    const Uint8 *row = (const Uint8 *)screen->pixels;
    int bytes = screen->w * screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; y++, row += screen->pitch)
        for (int i = 0; i < bytes; i++)
            h = (h ^ row[i]) * 16777619u;
    return h;
}

void frame_end(void) {
    if (!frame_open)
        return;
    uint64_t t1 = now_ns();
    bench_count_frame();
    collect_toggle();
    alloc_counting = 0;
    frame_open = 0;
    frame_now.work_ns = (uint32_t)(t1 - frame_t0 - frame_paused_ns);
    frame_now.allocs = (uint32_t)(alloc_main - frame_allocs0);
    if (hash_frames && (frame_now.rects != 0 || frame_now.flips != 0))
        frame_now.hash = hash_screen();
    if (num_records < MAX_FRAMES)
        records[num_records++] = frame_now;
}

void frames_stop(void) {
    if (!frame_open)
        return;
    bench_count_drop();
    collect_toggle();
    alloc_counting = 0;
    frame_open = 0;
}

int frame_flips(void) {
    return (int)frame_now.flips;
}

void frames_reset(void) {
    frames_stop();
    num_records = 0;
}

// Work done on the benchmark's behalf inside a frame is taken out of it.
struct pause_scope {
    uint64_t t0;
    Uint8 was_open;
    int was_counting;
    pause_scope() : t0(now_ns()), was_open(frame_open), was_counting(alloc_counting) {
        alloc_counting = 0;
        if (was_open) {
            bench_count_off();
            collect_toggle();
        }
    }
    ~pause_scope() {
        if (was_open) {
            collect_toggle();
            bench_count_on();
        }
        alloc_counting = was_counting;
        frame_paused_ns += now_ns() - t0;
    }
};

void queue_event(const SDL_Event &e) {
    fake_queue(&e);
}

// A copy of what reached the display, as a driver with a shadow surface would make it.
static Uint8 display_copy[HEIGHT * WIDTH * 4];

static void copy_rects(SDL_Surface *s, int n, const SDL_Rect *r) {
    int bpp = s->format->BytesPerPixel;
    for (int i = 0; i < n; i++) {
        const Uint8 *src = (const Uint8 *)s->pixels + r[i].y * s->pitch + r[i].x * bpp;
        Uint8 *dst = display_copy + (r[i].y * WIDTH + r[i].x) * bpp;
        for (int y = 0; y < r[i].h; y++, src += s->pitch, dst += WIDTH * bpp)
            memcpy(dst, src, (size_t)r[i].w * bpp);
    }
}

// The scaled window: at the screen's own depth the screen is its source, as in the desktop
// programs; at another depth a screen-sized surface of that depth stands in for it, since the
// copy's cost depends on the pixels' size, not on what they show.
static SDL_Surface *scaled_window, *scaled_source;
static SDL_Rect scaled_rects[MAX_RECTS];

void use_scaled_display(int n, int bits) {
    if (scaled_window != NULL)
        SDL_FreeSurface(scaled_window);
    if (scaled_source != NULL)
        SDL_FreeSurface(scaled_source);
    scaled_window = scaled_source = NULL;
    scaled_display = 0;
    if (n < 1)
        return;
    Uint32 r = bits == 16 ? 0xf800 : 0xff0000, g = bits == 16 ? 0x07e0 : 0xff00,
           b = bits == 16 ? 0x1f : 0xff;
    scaled_window = SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH * n, HEIGHT * n, bits, r, g, b, 0);
    if (bits != screen->format->BitsPerPixel) {
        scaled_source = SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, bits, r, g, b, 0);
        SDL_FillRect(scaled_source, NULL, SDL_MapRGB(scaled_source->format, 40, 90, 200));
    }
    if (scaled_window != NULL && (scaled_source != NULL || bits == screen->format->BitsPerPixel))
        scaled_display = n;
}

static void scale_to_window(SDL_Surface *s, int n, SDL_Rect *r) {
    SDL_Surface *from = scaled_source != NULL ? scaled_source : s;
    for (int done = 0; done < n; done += MAX_RECTS) {
        int part = n - done < MAX_RECTS ? n - done : MAX_RECTS;
        scale_rects(from, scaled_window, scaled_display, 0, 0, part, r + done, scaled_rects);
    }
}

#ifndef FF_BENCH_STATIC_SDL
// Which picture a surface is; NUM_IMAGES for anything else.
static int image_index(const SDL_Surface *s) {
    for (int i = 0; i < NUM_IMAGES; i++)
        if (images[i] == s)
            return i;
    return s == chip_source ? IMG_BADDIE1 : NUM_IMAGES;
}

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
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    if (dx + w > dst->w)
        w = dst->w - dx;
    if (dy + h > dst->h)
        h = dst->h - dy;
    picture_counts[i].blits++;
    if (w <= 0 || h <= 0)
        return;
    picture_counts[i].pixels += (long)w * h;
    if (src->format->BytesPerPixel != 4 || src->format->Amask == 0 || (src->flags & SDL_RLEACCEL))
        return;
    for (int y = sy; y < sy + h; y++) {
        const Uint32 *p = (const Uint32 *)((const Uint8 *)src->pixels + y * src->pitch) + sx;
        for (int x = 0; x < w; x++)
            if ((p[x] & src->format->Amask) == src->format->Amask)
                picture_counts[i].opaque++;
    }
}
#endif

void picture_counts_reset(void) {
    memset(picture_counts, 0, sizeof picture_counts);
}

static void on_delay(Uint32) {
    if (delay_hook)
        delay_hook();
    if (frame_on_delay) {
        frame_end();
        frame_begin();
    }
}

static void on_drain(int drain) {
    if (drain_hook) {
        pause_scope pause;
        drain_hook(drain);
    }
}

// Held back: nothing of a frame whose drawing is suppressed reaches SDL, but where the dirty
// frame hands over its rectangles, the full one repaints it all.
static int on_hold(SDL_Surface *, int, SDL_Rect *rects) {
    if (!suppress_drawing)
        return 0;
    if (rects != NULL && draw_mode == MODE_FULL && full_state != NULL) {
        hold_drawing(0);
        repaint_full();
        hold_drawing(1);
    }
    return 1;
}

static void on_show(SDL_Surface *surface, int n, SDL_Rect *r) {
    SDL_Rect whole = {0, 0, (Uint16)surface->w, (Uint16)surface->h};
    if (r == NULL) {
        frame_now.flips++;
        n = 1;
        r = &whole;
    }
    frame_now.rects += (uint32_t)n;
    for (int i = 0; i < n; i++)
        frame_now.pixels += (uint32_t)(r[i].w * r[i].h);
    if (copy_to_display)
        copy_rects(surface, n, r);
    if (scaled_display)
        scale_to_window(surface, n, r);
}

static int hook_up(void) {
    fake_hooks.drain = on_drain;
    fake_hooks.delay = on_delay;
    fake_hooks.hold = on_hold;
    fake_hooks.show = on_show;
    return 1;
}
static const int hooked = hook_up();

#ifndef FF_BENCH_STATIC_SDL
// SDL's own, found once at start in the shared SDL.
typedef int (*fill_fn)(SDL_Surface *, SDL_Rect *, Uint32);
typedef int (*blit_fn)(SDL_Surface *, SDL_Rect *, SDL_Surface *, SDL_Rect *);
static const fill_fn real_fill = (fill_fn)dlsym(RTLD_NEXT, "SDL_FillRect");
static const blit_fn real_blit = (blit_fn)dlsym(RTLD_NEXT, "SDL_UpperBlit");

// The counting, under names of its own: callgrind files the two front functions under SDL's
// names, with SDL's own.
__attribute__((noinline)) static int fill_counted(SDL_Surface *dst, SDL_Rect *dstrect,
                                                  Uint32 color) {
    if (suppress_drawing)
        return 0;
    frame_now.fills++;
    int result = real_fill(dst, dstrect, color);
    if (count_pictures) {
        picture_counts[NUM_IMAGES].blits++;
        picture_counts[NUM_IMAGES].pixels += dstrect ? dstrect->w * dstrect->h : dst->w * dst->h;
    }
    return result;
}

__attribute__((noinline)) static int blit_counted(SDL_Surface *src, SDL_Rect *srcrect,
                                                  SDL_Surface *dst, SDL_Rect *dstrect) {
    if (suppress_drawing)
        return 0;
    frame_now.blits++;
    if (chip_source != NULL && srcrect != NULL && src == images[IMG_BADDIE1])
        src = chip_source;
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
#endif

// The full repaint's own draws take their random numbers from a sequence of their own, so
// that the game's sequence, and with it the play, stays the same as in the dirty-rectangle run.
static rand_aside own(12345);

void repaint_full(void) {
    own.enter();
    num_rects = 0;
    draw_background();
    draw_scene(full_state);
    display_flip(screen);
    num_rects = 0;
    own.leave();
}

// SDL 1.2's private blit map, as its SDL_blit.h lays it out; read only to name the routine
// that a picture's blits go through, so that the profiler's unnamed addresses can be matched.
struct sdl12_swaccel {
    void *blit;
    void *aux_data;
};
struct sdl12_blitmap {
    SDL_Surface *dst;
    int identity;
    Uint8 *table;
    void *hw_blit;
    void *sw_blit;
    void *hw_data;
    sdl12_swaccel *sw_data;
};

static void name_address(void *p, char *out, int size) {
    Dl_info info;
    if (p != NULL && dladdr(p, &info) && info.dli_fname) {
        const char *base = strrchr(info.dli_fname, '/');
        snprintf(out, size, "%s+0x%lx (0x%lx%s%s)", base ? base + 1 : info.dli_fname,
                 (unsigned long)((const char *)p - (const char *)info.dli_fbase), (unsigned long)p,
                 info.dli_sname ? ", " : "", info.dli_sname ? info.dli_sname : "");
    } else {
        snprintf(out, size, "%p", p);
    }
}

void describe_blitter(int image, char *out, int size) {
    const sdl12_blitmap *map = (const sdl12_blitmap *)images[image]->map;
    if (map == NULL || map->dst != screen) {
        snprintf(out, size, "(no map onto the screen)");
        return;
    }
    char a[160], b[160];
    name_address(map->sw_blit, a, sizeof a);
    if (map->sw_data != NULL && !(images[image]->flags & SDL_RLEACCEL))
        name_address(map->sw_data->blit, b, sizeof b);
    else
        snprintf(b, sizeof b, "-");
    snprintf(out, size, "soft blit %s, row routine %s", a, b);
}
