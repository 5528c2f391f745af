// The display, input and clock of every program, made of SDL. With no option given, each call
// is the SDL call of its name with the same arguments; the options add a window N times as
// large, full screen on a larger display and F11 or Alt+Return between the two, the window
// icon, a hidden pointer and a gamepad. The
// game never knows: it draws into its 320x240 screen and reads key events as always.
#include "display.h"
#include "fulcrum.h"

#include <SDL_image.h>
#include <string.h>

int display_init(void) {
    return SDL_Init(SDL_INIT_VIDEO);
}

void display_set_caption(const char *title, const char *icon) {
    SDL_WM_SetCaption(title, icon);
}

// Rows of the desktop that --scale auto leaves to the window's title bar and the panels.
static const int AUTO_SCALE_MARGIN = 64;

static SDL_Surface *window;  // the real display while the screen is scaled; else null
static SDL_Surface *picture; // the game's screen, copied onto the window scaled up
static int factor;           // window pixels to a screen pixel
static int offset_x, offset_y;
static SDL_Rect scaled[MAX_RECTS];
static Uint8 icon_set;
static Uint32 mode_flags; // the mode the game has now, for the full-screen switch
static int mode_bpp;
static int desk_w, desk_h; // the desktop's size before the first mode; 0 when unknown
static Uint8 desk_read;

static SDL_Joystick *pad;
static SDL_Event pending[GAMEPAD_MAX_KEYS]; // key events of a joystick event not yet returned
static int pending_n, pending_pos;

// The scaling options also bring the switch between the window and full screen.
static int switch_wanted(void) {
    return scale_wanted != 1 || fullscreen_wanted;
}

static int additions_wanted(void) {
    return switch_wanted() || gamepad_wanted;
}

// The game's own icon, its clear pixels left out through the mask.
static void set_icon(void) {
    SDL_Surface *loaded = IMG_Load("data/icons/fulcrumfrenzy-48.png");
    if (loaded == NULL)
        return;
    SDL_Surface *icon = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xff0000,
                                             0xff00, 0xff, 0xff000000);
    if (icon != NULL) {
        SDL_SetAlpha(loaded, 0, 0); // copy the alpha channel instead of blending with it
        SDL_BlitSurface(loaded, NULL, icon, NULL);
        static Uint8 mask[(96 / 8) * 96];
        int row_bytes = (icon->w + 7) / 8;
        if (icon->w <= 96 && icon->h <= 96) {
            memset(mask, 0, sizeof mask);
            for (int y = 0; y < icon->h; y++)
                for (int x = 0; x < icon->w; x++) {
                    Uint32 p = *(Uint32 *)((Uint8 *)icon->pixels + y * icon->pitch + x * 4);
                    if ((p >> 24) >= 128)
                        mask[y * row_bytes + x / 8] |= (Uint8)(0x80 >> (x % 8));
                }
            SDL_WM_SetIcon(icon, mask);
        } else {
            SDL_WM_SetIcon(icon, NULL);
        }
        SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(loaded);
}

// The first joystick, when there is one; without it the game plays as without the option.
static void open_pad(void) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
        return;
    if (SDL_NumJoysticks() > 0)
        pad = SDL_JoystickOpen(0);
    if (pad == NULL)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    gamepad_reset();
}

// The window's size and the scale for a mode asked for in full screen or not.
static int choose_scale(Uint32 flags, int *w, int *h) {
    if (!desk_read) {
        const SDL_VideoInfo *info = SDL_GetVideoInfo(); // the desktop, before any mode is set
        desk_w = info != NULL ? info->current_w : 0;
        desk_h = info != NULL ? info->current_h : 0;
        desk_read = 1;
    }
    int n = scale_wanted;
    if (flags & SDL_FULLSCREEN) {
        if (n == 1)
            return 1;
        if (desk_w <= 0 || desk_h <= 0) {
            n = n == SCALE_AUTO ? 1 : n;
            *w = WIDTH * n;
            *h = HEIGHT * n;
            return n;
        }
        int fit = scale_to_fit(desk_w, desk_h);
        n = n == SCALE_AUTO || n > fit ? fit : n;
        *w = desk_w;
        *h = desk_h;
        return n;
    }
    if (n == SCALE_AUTO)
        n = scale_to_fit(desk_w, desk_h - AUTO_SCALE_MARGIN); // 1 when the size is unknown
    *w = WIDTH * n;
    *h = HEIGHT * n;
    return n;
}

// A surface of the game's size in a window's pixel format, for the game's screen to live on.
static SDL_Surface *surface_in_format(const SDL_PixelFormat *f) {
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, f->BitsPerPixel, f->Rmask,
                                          f->Gmask, f->Bmask, f->Amask);
    if (s != NULL && f->palette != NULL && s->format->palette != NULL)
        SDL_SetColors(s, f->palette->colors, 0, f->palette->ncolors);
    return s;
}

// The game's screen shown n times as large, centred in a w x h window painted black.
static void show_scaled(SDL_Surface *shown, SDL_Surface *game_screen, int n, int w, int h) {
    window = shown;
    picture = game_screen;
    factor = n;
    offset_x = (w - WIDTH * n) / 2;
    offset_y = (h - HEIGHT * n) / 2;
    SDL_FillRect(window, NULL, SDL_MapRGB(window->format, 0, 0, 0));
}

static SDL_Surface *open_scaled(int n, int w, int h, int bpp, Uint32 flags) {
    SDL_Surface *shown = SDL_SetVideoMode(w, h, bpp, flags);
    if (shown == NULL)
        return NULL;
    SDL_Surface *screen_copy = surface_in_format(shown->format);
    if (screen_copy == NULL)
        return NULL;
    if (picture != NULL)
        SDL_FreeSurface(picture);
    show_scaled(shown, screen_copy, n, w, h);
    SDL_Flip(window);
    return picture;
}

static SDL_Surface *open_desktop_mode(int width, int height, int bpp, Uint32 flags) {
    if (!icon_set) {
        set_icon(); // it must come before the first mode
        icon_set = 1;
    }
    SDL_Surface *result;
    int w = width, h = height;
    int n = width == WIDTH && height == HEIGHT ? choose_scale(flags, &w, &h) : 1;
    if (n == 1 && w == width && h == height) {
        window = NULL;
        result = SDL_SetVideoMode(width, height, bpp, flags);
    } else {
        result = open_scaled(n, w, h, bpp, flags);
    }
    if (result != NULL && gamepad_wanted && pad == NULL)
        open_pad();
    if (result != NULL) {
        mode_flags = flags;
        mode_bpp = bpp;
    }
    return result;
}

// A copy of a surface in the format of another, for the game's screen to live on.
static SDL_Surface *copy_in_format(SDL_Surface *from, const SDL_PixelFormat *f) {
    SDL_Surface *copy = surface_in_format(f);
    if (copy != NULL)
        SDL_BlitSurface(from, NULL, copy, NULL);
    return copy;
}

// F11 or Alt+Return: the same screen in full screen or back in a window, scaled as
// --fullscreen and --scale would open it. The game's screen becomes (or stays) a picture of
// its own, copied onto whichever window there is, so that the game draws on as before.
static void switch_full_screen(void) {
    if (screen == NULL || screen->w != WIDTH || screen->h != HEIGHT)
        return;
    SDL_Surface *kept = picture != NULL ? picture : copy_in_format(screen, screen->format);
    if (kept == NULL)
        return;
    Uint32 flags = mode_flags ^ SDL_FULLSCREEN;
    int w = WIDTH, h = HEIGHT;
    int n = choose_scale(flags, &w, &h);
    SDL_Surface *shown = SDL_SetVideoMode(w, h, mode_bpp, flags);
    if (shown == NULL) { // refused: back to the mode it was in
        flags = mode_flags;
        w = WIDTH;
        h = HEIGHT;
        n = choose_scale(flags, &w, &h);
        shown = SDL_SetVideoMode(w, h, mode_bpp, flags);
    }
    if (shown == NULL) { // no display at all: the game draws on, unseen
        picture = kept;
        window = NULL;
        screen = picture;
        return;
    }
    const SDL_PixelFormat *f = shown->format;
    if (kept->format->BitsPerPixel != f->BitsPerPixel || kept->format->Rmask != f->Rmask ||
        kept->format->Gmask != f->Gmask || kept->format->Bmask != f->Bmask) {
        SDL_Surface *converted = copy_in_format(kept, f);
        if (converted != NULL) {
            SDL_FreeSurface(kept);
            kept = converted;
        }
    }
    mode_flags = flags;
    fullscreen = (flags & SDL_FULLSCREEN) != 0;
    show_scaled(shown, kept, n, w, h);
    screen = picture;
    display_flip(picture);
    if (hide_cursor)
        SDL_ShowCursor(SDL_DISABLE);
}

static int is_switch_key(const SDL_Event *e) {
    if (e->type != SDL_KEYDOWN)
        return 0;
    SDLKey key = e->key.keysym.sym;
    return key == SDLK_F11 || (key == SDLK_RETURN && (e->key.keysym.mod & KMOD_ALT));
}

SDL_Surface *display_set_mode(int width, int height, int bpp, Uint32 flags) {
    SDL_Surface *result = additions_wanted() ? open_desktop_mode(width, height, bpp, flags)
                                             : SDL_SetVideoMode(width, height, bpp, flags);
    // On a framebuffer SDL draws its own arrow over the picture, mouse or not.
    if (result != NULL && hide_cursor)
        SDL_ShowCursor(SDL_DISABLE);
    return result;
}

int display_flip(SDL_Surface *surface) {
    if (window == NULL || surface != picture)
        return SDL_Flip(surface);
    SDL_Rect whole = make_rect(0, 0, WIDTH, HEIGHT);
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0)
        return -1;
    scale_rects(picture, window, factor, offset_x, offset_y, 1, &whole, scaled);
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
    return SDL_Flip(window);
}

void display_update(SDL_Surface *surface, int n, SDL_Rect *rects) {
    if (window == NULL || surface != picture) {
        SDL_UpdateRects(surface, n, rects);
        return;
    }
    for (int done = 0; done < n; done += MAX_RECTS) {
        int part = n - done < MAX_RECTS ? n - done : MAX_RECTS;
        if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0)
            return;
        int k =
            scale_rects(picture, window, factor, offset_x, offset_y, part, rects + done, scaled);
        if (SDL_MUSTLOCK(window))
            SDL_UnlockSurface(window);
        SDL_UpdateRects(window, k, scaled);
    }
}

// Pointer positions in the window are the game's columns and rows scaled back.
static void unscale_mouse(SDL_Event *e) {
    if (e->type == SDL_MOUSEMOTION) {
        e->motion.x = (Uint16)unscale(e->motion.x, factor, offset_x, WIDTH);
        e->motion.y = (Uint16)unscale(e->motion.y, factor, offset_y, HEIGHT);
        e->motion.xrel = (Sint16)(e->motion.xrel / factor);
        e->motion.yrel = (Sint16)(e->motion.yrel / factor);
    } else if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) {
        e->button.x = (Uint16)unscale(e->button.x, factor, offset_x, WIDTH);
        e->button.y = (Uint16)unscale(e->button.y, factor, offset_y, HEIGHT);
    }
}

int display_poll_event(SDL_Event *event) {
    if (window == NULL && pad == NULL && !switch_wanted())
        return SDL_PollEvent(event);
    if (event == NULL) // only a look
        return pending_pos < pending_n || SDL_PollEvent(NULL);
    for (;;) {
        if (pending_pos < pending_n) {
            *event = pending[pending_pos++];
            return 1;
        }
        if (!SDL_PollEvent(event))
            return 0;
        if (pad != NULL && event->type >= SDL_JOYAXISMOTION && event->type <= SDL_JOYBUTTONUP) {
            pending_n = gamepad_keys(event, pending);
            pending_pos = 0;
            continue;
        }
        if (switch_wanted() && is_switch_key(event)) {
            switch_full_screen();
            // The game reads it as F11, which no page acts on: Alt+Return starts no game, and
            // on the initials page the Alt held makes a chord, not a confirmation.
            event->key.keysym.sym = SDLK_F11;
            return 1;
        }
        if (window != NULL)
            unscale_mouse(event);
        return 1;
    }
}

// The window and the joystick go with SDL, and so does the game's screen, which SDL_Quit would
// free were it the display itself.
void display_shutdown(void) {
    if (picture != NULL)
        SDL_FreeSurface(picture);
    picture = window = NULL;
    pad = NULL;
    pending_n = pending_pos = 0;
    icon_set = 0;
    desk_read = 0;
    mode_flags = 0;
    SDL_Quit();
}

SDL_Surface *display_format(SDL_Surface *loaded) {
    return SDL_DisplayFormatAlpha(loaded);
}

Uint32 display_ticks(void) {
    return SDL_GetTicks();
}

void display_delay(Uint32 ms) {
    SDL_Delay(ms);
}
