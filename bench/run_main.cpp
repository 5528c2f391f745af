// ff-run: the handheld program, entry and all, with a fake clock and a scripted player, so
// that a whole run takes only as long as its work. It notes when start-up reaches each step.
//
//   ff-run --first-page   stops right after the first page reaches the display
//   ff-run                plays bench/run.script (from the repository root): the attract cycle
//                         (three pages), a game with 1500 drains played by the pilot's hunt
//                         (one a frame, three in a frame that tips the board over; should the
//                         game end sooner, the rest go to the pages after it), attract, quit
//   ff-run --script FILE  plays another script, of idle, drain and hunt lines
//                         (tests/harness/script.h); once it has run out, each drain quits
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
#include "pilot.h"
#include "script.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

int handheld_main(int argc, char **argv);

static unsigned long long stamp_main, stamp_sdl_init, stamp_video, stamp_first_image,
    stamp_pictures, stamp_first_page;
static int first_page_exit;
static int flips;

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

// The scripted player: the script's lines, a drain at a time.
const int MAX_LINES = 64;
static script_line lines[MAX_LINES];
static int num_lines;
static int line_at, drains_in_line; // the line playing, and how many of its drains have run
static int hunted, after_script;
static pilot player;

static int read_plan(const char *path) {
    script_reader r;
    unsigned takes =
        SCRIPT_TAKES(SCRIPT_IDLE) | SCRIPT_TAKES(SCRIPT_DRAIN) | SCRIPT_TAKES(SCRIPT_HUNT);
    if (!script_open(&r, path, takes)) {
        fprintf(stderr, "ff-run: %s\n", r.error);
        return 0;
    }
    static script_line line;
    int got;
    while ((got = script_next(&r, &line)) == 1 && num_lines < MAX_LINES)
        lines[num_lines++] = line;
    if (got == 1)
        fprintf(stderr, "ff-run: %s: more than %d lines\n", path, MAX_LINES);
    else if (got < 0)
        fprintf(stderr, "ff-run: %s\n", r.error);
    script_close(&r);
    return got == 0;
}

static void plan_drain(int) {
    while (line_at < num_lines) {
        const script_line *l = &lines[line_at];
        int drains = l->command == SCRIPT_DRAIN ? 1 : l->count;
        if (drains_in_line < drains)
            break;
        line_at++;
        drains_in_line = 0;
    }
    if (line_at == num_lines) {
        SDL_Event quit = quit_event();
        fake_queue(&quit);
        after_script++;
        return;
    }
    const script_line *l = &lines[line_at];
    drains_in_line++;
    if (l->command == SCRIPT_DRAIN) {
        for (int i = 0; i < l->num_events; i++)
            fake_queue(&l->events[i]);
    } else if (l->command == SCRIPT_HUNT) {
        std::vector<SDL_Event> batch;
        pilot_frame_events(&player, NULL, batch);
        for (size_t i = 0; i < batch.size(); i++)
            fake_queue(&batch[i]);
        hunted++;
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

// --first-page and --script are ff-run's own, taken out before the game's options are read.
int main(int argc, char **argv) {
    const char *script = "bench/run.script";
    while (argc > 1 && (strcmp(argv[1], "--first-page") == 0 ||
                        (strcmp(argv[1], "--script") == 0 && argc > 2))) {
        int taken = strcmp(argv[1], "--script") == 0 ? 2 : 1;
        if (taken == 1)
            first_page_exit = 1;
        else
            script = argv[2];
        argv[taken] = argv[0];
        argc -= taken;
        argv += taken;
    }
    if (!first_page_exit && !read_plan(script))
        return 2;
    pilot_start(&player, 1);
    pilot_set_mode(&player, PILOT_HUNT, PILOT_FOREVER);
    stamp_main = now_ns();
    fake_hooks.init = on_init;
    fake_hooks.mode_set = on_mode_set;
    fake_hooks.formatted = on_formatted;
    fake_hooks.drain = plan_drain;
    fake_hooks.show = on_show;
    int result = handheld_main(argc, argv);
    printf(
        "run: %d drains, %d hunted, %d pages flipped, %.1f s of game time, score %d, level %d%s\n",
        fake_drains, hunted, flips, fake_now / 1000.0, score, level,
        after_script > 1 ? " (quit after the script ran out)" : "");
    return result;
}
