/*
 * Wraps each SDL display call in optional hooks: one before it, which can turn it away, and one
 * after it, which sees the outcome. Time is a bare counter, so a delay returns at once. Events
 * pass from the drain hook through fake_queue into a fixed batch, which display_poll_event empties
 * one by one. All of this state is global, and fake_reset clears it between uses.
 */
#include "display_fake.h"
#include "display.h"

#include <string.h>

Uint32 fake_now;
Uint32 fake_tick_step;
Uint32 fake_slept;
int fake_delays;
int fake_drains;
fake_display_hooks fake_hooks;

static SDL_Event batch[FAKE_BATCH];
static int batch_n, batch_pos;
// Set from a drain's first poll until the poll that returns 0.
static int in_drain;

// Copies the event. One queued between drains is lost, because the next drain empties the batch
// before calling its hook.
void fake_queue(const SDL_Event *event) {
    if (batch_n < FAKE_BATCH)
        batch[batch_n++] = *event;
}

void fake_reset(void) {
    fake_now = 0;
    fake_tick_step = 0;
    fake_slept = 0;
    fake_delays = 0;
    fake_drains = 0;
    memset(&fake_hooks, 0, sizeof fake_hooks);
    batch_n = batch_pos = 0;
    in_drain = 0;
}

int display_init(void) {
    if (fake_hooks.init && fake_hooks.init())
        return -1;
    return SDL_Init(SDL_INIT_VIDEO);
}

void display_set_caption(const char *title, const char *icon) {
    if (fake_hooks.caption)
        fake_hooks.caption(title, icon);
    SDL_WM_SetCaption(title, icon);
}

SDL_Surface *display_set_mode(int width, int height, int bpp, Uint32 flags) {
    if (fake_hooks.mode && fake_hooks.mode(width, height, bpp, flags))
        return NULL;
    // The result may be null when SDL fails, and mode_set is called with it all the same.
    SDL_Surface *s = SDL_SetVideoMode(width, height, bpp, flags);
    if (fake_hooks.mode_set)
        fake_hooks.mode_set(s);
    return s;
}

SDL_Surface *display_format(SDL_Surface *loaded) {
    if (fake_hooks.format && fake_hooks.format(loaded))
        return NULL;
    SDL_Surface *s = SDL_DisplayFormatAlpha(loaded);
    if (fake_hooks.formatted)
        fake_hooks.formatted(s);
    return s;
}

int display_flip(SDL_Surface *surface) {
    // A held flip skips show as well, so whoever counts in show never sees it.
    if (fake_hooks.hold && fake_hooks.hold(surface, 0, NULL))
        return 0;
    int result = SDL_Flip(surface);
    if (fake_hooks.show)
        fake_hooks.show(surface, 0, NULL);
    return result;
}

void display_update(SDL_Surface *surface, int n, SDL_Rect *rects) {
    if (fake_hooks.hold && fake_hooks.hold(surface, n, rects))
        return;
    SDL_UpdateRects(surface, n, rects);
    if (fake_hooks.show)
        fake_hooks.show(surface, n, rects);
}

int display_poll_event(SDL_Event *event) {
    if (!in_drain) {
        in_drain = 1;
        batch_n = batch_pos = 0;
        if (fake_hooks.drain)
            fake_hooks.drain(fake_drains);
        // Raised after the hook, which therefore gets 0 for the first drain.
        fake_drains++;
    }
    if (batch_pos < batch_n) {
        if (event != NULL)
            *event = batch[batch_pos];
        batch_pos++;
        return 1;
    }
    // The empty poll closes the drain: two queued events take three polls (1, 1, 0), and a fourth
    // poll begins the next drain.
    in_drain = 0;
    return 0;
}

Uint32 display_ticks(void) {
    // The step shows only in the next call: at 100 with a step of 5, two calls return 100 and 105.
    Uint32 now = fake_now;
    fake_now += fake_tick_step;
    return now;
}

void display_delay(Uint32 ms) {
    fake_now += ms;
    fake_slept += ms;
    fake_delays++;
    if (fake_hooks.delay)
        fake_hooks.delay(ms);
}

void display_shutdown(void) {
    if (fake_hooks.shutdown)
        fake_hooks.shutdown();
    SDL_Quit();
}
