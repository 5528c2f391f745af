// ff-run: the handheld program, entry and all, with a fake clock and a scripted player, so
// that a whole run takes only as long as its work. It notes when start-up reaches each step.
//
//   ff-run --first-page   stops right after the first page reaches the display
//   ff-run                attract cycle (three pages), a game of 1500 frames, attract, quit
//
// Stamps are CLOCK_MONOTONIC nanoseconds, printed as "stamp NAME NS" lines on standard output,
// for the program that started this one to compare with its own clock. They are taken at the
// display's calls (ff-run's hooks on the shared fake display, in place of
// src/layer/display.cpp): the first picture
// is loaded right after the mode is set, and the table read right after the last conversion.
#include "display.h"
#include "display_fake.h"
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
static int game_drains, flips;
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

static void queue(Uint8 type, SDLKey sym) {
    SDL_Event e = key(type, sym);
    fake_queue(&e);
}

// The scripted player: one batch of events per drain.
static void plan_drain(int drains) {
    if (phase == 0) {
        if (drains == ATTRACT_FRAMES) {
            queue(SDL_KEYDOWN, SDLK_RETURN);
            phase = 1;
        }
    } else if (phase == 1) {
        int g = game_drains++;
        int t = g % 64;
        if (t == 0)
            queue(SDL_KEYDOWN, SDLK_RIGHT);
        else if (t == 24)
            queue(SDL_KEYUP, SDLK_RIGHT);
        else if (t == 32)
            queue(SDL_KEYDOWN, SDLK_LEFT);
        else if (t == 56)
            queue(SDL_KEYUP, SDLK_LEFT);
        if (g % 8 == 0)
            queue(SDL_KEYDOWN, SDLK_SPACE);
        if (g == GAME_FRAMES) {
            queue(SDL_KEYDOWN, SDLK_ESCAPE);
            phase = 2;
        }
    } else {
        queue(SDL_KEYDOWN, SDLK_ESCAPE);
    }
}

static int conversions;

static int on_init(void) {
    if (stamp_sdl_init == 0)
        stamp_sdl_init = now_ns();
    return 0;
}

static void on_mode_set(SDL_Surface *) {
    stamp_video = now_ns();
    stamp_first_image = stamp_video;
}

static void on_formatted(SDL_Surface *) {
    if (++conversions == NUM_IMAGES)
        stamp_pictures = now_ns();
}

static void on_show(SDL_Surface *, int, SDL_Rect *rects) {
    if (rects != NULL)
        return;
    flips++;
    if (stamp_first_page == 0) {
        stamp_first_page = now_ns();
        if (first_page_exit) {
            print_stamps();
            _exit(0);
        }
    }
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
    fake_hooks.init = on_init;
    fake_hooks.mode_set = on_mode_set;
    fake_hooks.formatted = on_formatted;
    fake_hooks.drain = plan_drain;
    fake_hooks.show = on_show;
    int result = handheld_main(argc, argv);
    printf("run: %d drains, %d game frames, %d pages flipped, %.1f s of game time\n", fake_drains,
           game_drains, flips, fake_now / 1000.0);
    return result;
}
