// The benchmark's hooks on the shared fake display (tests/harness/display_fake.cpp, in place
// of src/layer/display.cpp): the fake clock, the scripted events and what reaches the display,
// counted. Held drawing changes nothing of SDL: the screen's clip rectangle is made empty, so
// that the game's fills and blits still go to SDL, are counted, and are clipped by SDL itself
// to nothing; only the display calls are held here.
#include "bench.h"
#include "display.h"

#include <string.h>

void (*drain_hook)(int drain);
void (*delay_hook)(void);
int draw_mode = MODE_DIRTY;
const loop_state *full_state;
Uint8 copy_to_display;
int scaled_display;

static Uint8 drawing_held;

void hold_drawing(Uint8 on) {
    drawing_held = on;
    SDL_Rect none = {0, 0, 0, 0};
    SDL_SetClipRect(screen, on ? &none : NULL);
}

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

// The full repaint, with its time and its calls noted apart from the game's.
static void repaint_noted(void) {
    uint32_t blits = frame_now.blits, fills = frame_now.fills;
    uint64_t t0 = now_ns();
    hold_drawing(0);
    repaint_full();
    hold_drawing(1);
    frame_now.repaint_ns += (uint32_t)(now_ns() - t0);
    frame_now.repaint_blits += frame_now.blits - blits;
    frame_now.repaint_fills += frame_now.fills - fills;
}

// Held: nothing of a held frame reaches SDL's display calls, but where the dirty frame hands
// over its rectangles, the full one repaints it all.
static int on_hold(SDL_Surface *, int, SDL_Rect *rects) {
    if (!drawing_held)
        return 0;
    if (rects != NULL && draw_mode == MODE_FULL && full_state != NULL)
        repaint_noted();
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
