// The one scripted fake of the display (display.h), linked in place of src/layer/display.cpp
// by the tests' harness, the benchmark, ff-run and the device's replay. SDL's own driver does
// the drawing; the clock is a counter and the events come one batch per drain from a hook.
// Plain C++ over SDL alone (no C++ library), since the device build links it too.
#ifndef DISPLAY_FAKE_H
#define DISPLAY_FAKE_H

#include <SDL.h>

// The fake clock: display_ticks returns fake_now (and then adds fake_tick_step), and
// display_delay advances it.
extern Uint32 fake_now;
extern Uint32 fake_tick_step; // 0: time stands still between delays
extern Uint32 fake_slept;     // the sum of every display_delay since the reset
extern int fake_delays;       // how many display_delay calls since the reset
extern int fake_drains;       // drains begun since the reset

// A drain is a run of display_poll_event calls up to the one that returns 0; as each begins
// the drain hook fills its batch with fake_queue (up to FAKE_BATCH events; more are dropped).
const int FAKE_BATCH = 64;
void fake_queue(const SDL_Event *event);

// What a fake's user may hear of or change; any hook may be null. A refusing hook returns
// nonzero to make its call fail (setting SDL's error itself where it wants one).
struct fake_display_hooks {
    int (*init)(void); // before SDL_Init
    void (*caption)(const char *title, const char *icon);
    int (*mode)(int width, int height, int bpp, Uint32 flags); // before SDL_SetVideoMode
    void (*mode_set)(SDL_Surface *screen);                     // after it
    int (*format)(SDL_Surface *loaded);                        // before SDL_DisplayFormatAlpha
    void (*formatted)(SDL_Surface *converted);                 // after it
    void (*drain)(int drain);                                  // as a drain begins
    // Before a flip (n 0, rects null) or an update: nonzero hands nothing to SDL (a flip
    // then returns 0); then after it, with what was handed over.
    int (*hold)(SDL_Surface *screen, int n, SDL_Rect *rects);
    void (*show)(SDL_Surface *screen, int n, SDL_Rect *rects);
    void (*delay)(Uint32 ms); // after the clock has moved
    void (*shutdown)(void);   // before SDL_Quit
};
extern fake_display_hooks fake_hooks;

// Clock, counts, batch and hooks back to nothing.
void fake_reset(void);

#endif
