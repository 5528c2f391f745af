// The platform layer's display: what the game asks of the display, its input and its clock.
// display.cpp makes each of these the SDL call of the same name; a test links a fake of its own
// in its place.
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

// The display's own helpers, in the same library as display.cpp and kept by a program that
// links a fake display of its own: the scaled window and the gamepad, brought in by options.
const int GAMEPAD_DEAD_ZONE = 8000; // stick positions this near the centre count as centred
const int GAMEPAD_MAX_KEYS = 2;     // key events one joystick event can turn into

// The largest whole scale from 1 to MAX_SCALE at which the game's screen fits w x h.
int scale_to_fit(int w, int h);
// Copies rectangles of the game's screen onto a surface of the same pixel format, each pixel
// as an n x n block, the screen's corner at (ox, oy), clipped to both surfaces. Writes the
// changed rectangles of the larger surface to out and returns how many there are (empty ones
// are left out). Lock the larger surface first where SDL needs it.
int scale_rects(SDL_Surface *from, SDL_Surface *to, int n, int ox, int oy, int count,
                const SDL_Rect *rects, SDL_Rect *out);
// A game column or row from a window's: scaled back and held inside the screen.
int unscale(int v, int n, int offset, int size);

// Turns a joystick event into the key events the game reads (arrows, Space, Return, Escape);
// returns how many it wrote, up to GAMEPAD_MAX_KEYS. Keeps what the hat and the stick hold,
// so Left and Right go down once and up once; a button's press and release are a key's own
// (two face buttons held down give Space twice, as two fire keys would).
int gamepad_keys(const SDL_Event *joy, SDL_Event *keys);
void gamepad_reset(void); // nothing held

#endif
