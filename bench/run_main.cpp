// ff-run: the handheld program, entry and all, with a fake clock and a scripted player, so
// that a whole run takes only as long as its work. It notes when start-up reaches each step.
//
//   ff-run --first-page   stops right after the first page reaches the display
//   ff-run                attract cycle (three pages), a game of 1500 frames, attract, quit
//
// Stamps are CLOCK_MONOTONIC nanoseconds, printed as "stamp NAME NS" lines on standard output,
// for the program that started this one to compare with its own clock. They are taken at the
// display's calls (this is ff-run's display, in place of src/display.cpp): the first picture
// is loaded right after the mode is set, and the table read right after the last conversion.
#include "display.h"
#include "events.h"
#include "fulcrum.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int handheld_main(int argc, char **argv);

const int ATTRACT_FRAMES = 900; // three pages of the cycle
const int GAME_FRAMES = 1500;

static unsigned long long stamp_main, stamp_sdl_init, stamp_video, stamp_first_image,
    stamp_pictures, stamp_first_page;
static int first_page_exit;
static Uint32 fake_now;
static int drains, game_drains, flips;
static int phase; // 0 attract, 1 game, 2 back in the attract cycle

static unsigned long long now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (unsigned long long)ts.tv_sec * 1000000000ull + (unsigned long long)ts.tv_nsec;
}

static void print_stamps(void) {
    printf("stamp main %llu\nstamp sdl_init %llu\nstamp video %llu\nstamp first_image %llu\n"
           "stamp pictures %llu\nstamp first_page %llu\n",
           stamp_main, stamp_sdl_init, stamp_video, stamp_first_image, stamp_pictures,
           stamp_first_page);
    fflush(stdout);
}

static SDL_Event key(Uint8 type, SDLKey sym) {
    return type == SDL_KEYDOWN ? key_down(sym) : key_up(sym);
}

// The scripted player: one batch of events per drain.
static SDL_Event batch[4];
static int batch_n, batch_pos;
static int in_drain;

static void plan_drain(void) {
    batch_n = 0;
    if (phase == 0) {
        if (drains == ATTRACT_FRAMES) {
            batch[batch_n++] = key(SDL_KEYDOWN, SDLK_RETURN);
            phase = 1;
        }
    } else if (phase == 1) {
        int g = game_drains++;
        int t = g % 64;
        if (t == 0)
            batch[batch_n++] = key(SDL_KEYDOWN, SDLK_RIGHT);
        else if (t == 24)
            batch[batch_n++] = key(SDL_KEYUP, SDLK_RIGHT);
        else if (t == 32)
            batch[batch_n++] = key(SDL_KEYDOWN, SDLK_LEFT);
        else if (t == 56)
            batch[batch_n++] = key(SDL_KEYUP, SDLK_LEFT);
        if (g % 8 == 0)
            batch[batch_n++] = key(SDL_KEYDOWN, SDLK_SPACE);
        if (g == GAME_FRAMES) {
            batch[batch_n++] = key(SDL_KEYDOWN, SDLK_ESCAPE);
            phase = 2;
        }
    } else {
        batch[batch_n++] = key(SDL_KEYDOWN, SDLK_ESCAPE);
    }
    drains++;
}

static int conversions;

int display_init(void) {
    if (stamp_sdl_init == 0)
        stamp_sdl_init = now_ns();
    return SDL_Init(SDL_INIT_VIDEO);
}

void display_set_caption(const char *title, const char *icon) {
    SDL_WM_SetCaption(title, icon);
}

SDL_Surface *display_set_mode(int width, int height, int bpp, Uint32 flags) {
    SDL_Surface *s = SDL_SetVideoMode(width, height, bpp, flags);
    stamp_video = now_ns();
    stamp_first_image = stamp_video;
    return s;
}

SDL_Surface *display_format(SDL_Surface *loaded) {
    SDL_Surface *s = SDL_DisplayFormatAlpha(loaded);
    if (++conversions == NUM_IMAGES)
        stamp_pictures = now_ns();
    return s;
}

int display_flip(SDL_Surface *surface) {
    int result = SDL_Flip(surface);
    flips++;
    if (stamp_first_page == 0) {
        stamp_first_page = now_ns();
        if (first_page_exit) {
            print_stamps();
            _exit(0);
        }
    }
    return result;
}

void display_update(SDL_Surface *surface, int n, SDL_Rect *rects) {
    SDL_UpdateRects(surface, n, rects);
}

Uint32 display_ticks(void) {
    return fake_now;
}

void display_delay(Uint32 ms) {
    fake_now += ms;
}

int display_poll_event(SDL_Event *event) {
    if (!in_drain) {
        in_drain = 1;
        batch_pos = 0;
        plan_drain();
    }
    if (batch_pos < batch_n) {
        if (event)
            *event = batch[batch_pos];
        batch_pos++;
        return 1;
    }
    in_drain = 0;
    return 0;
}

void display_shutdown(void) {
    SDL_Quit();
}

// --first-page is ff-run's own, taken out before the game's options are read.
int main(int argc, char **argv) {
    if (argc > 1 && strcmp(argv[1], "--first-page") == 0) {
        first_page_exit = 1;
        argv[1] = argv[0];
        argc--;
        argv++;
    }
    stamp_main = now_ns();
    int result = handheld_main(argc, argv);
    printf("run: %d drains, %d game frames, %d pages flipped, %.1f s of game time\n", drains,
           game_drains, flips, fake_now / 1000.0);
    return result;
}
