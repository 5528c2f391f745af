// What the game asks of the display, its input and its clock. display.cpp makes each of these
// the SDL call of the same name; a test links a fake of its own in its place.
#ifndef DISPLAY_H
#define DISPLAY_H

#include <SDL.h>

// Brings up SDL's video; negative when that fails, with SDL's error set.
int display_init(void);

// Names the window (SDL_WM_SetCaption).
void display_set_caption(const char *title, const char *icon);

// Opens the game's screen as SDL_SetVideoMode would; null when refused, with SDL's error set.
// The options' scaling, full screen, icon, gamepad and hidden pointer take effect here.
SDL_Surface *display_set_mode(int width, int height, int bpp, Uint32 flags);

// A loaded picture in the screen's format with its alpha (SDL_DisplayFormatAlpha); null on
// failure. The picture itself is left to the caller.
SDL_Surface *display_format(SDL_Surface *loaded);

// Shows the whole screen; negative on failure.
int display_flip(SDL_Surface *screen);

// Shows these rectangles of the screen, the rest of the display left as it was.
void display_update(SDL_Surface *screen, int n, SDL_Rect *rects);

// The next waiting event, as the game reads it (the gamepad's as keys, the pointer in the
// screen's pixels): 1 with *event filled, 0 when none is waiting.
int display_poll_event(SDL_Event *event);

// Milliseconds since the start, and a pause of at least this many.
Uint32 display_ticks(void);
void display_delay(Uint32 ms);

// Closes the display and SDL with it; the screen surface goes too.
void display_shutdown(void);

// The pages' pace: a frame begun at `start` (display_ticks) lasts at least this long.
const Uint32 FRAME_MS = 16;

inline void wait_frame(Uint32 start) {
    Uint32 now = display_ticks();
    if (now < start + FRAME_MS)
        display_delay(start + FRAME_MS - now);
}

#endif
