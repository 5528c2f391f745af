// ff-bench: what a frame, the start-up and a whole run cost. It runs the game's own code
// headless (SDL's dummy drivers) under a fake clock through fixed scenarios and prints figures;
// it judges nothing.
//
//   ff-bench                          every scenario, both ways of drawing, start-up, memory
//   ff-bench --scenario busiest --frames 300 --mode dirty --callgrind
//                                     one scenario, for tools/callgrind-frame.sh
// Options: --scenario attract|level1|busiest|tipover, --frames N, --mode dirty|full|none (each),
// --pictures plain|rle-all|rle-whole|rle-chips (see picture_sets below), --copy (model a
// display driver that copies), --no-startup, --callgrind (count only the frames' work),
// --picture-costs (only the blit cost of each picture), --repeats N (timed runs per figure, the
// best kept; 3, or 1 for a single scenario), --hashes FILE (only the screen's hash after every
// frame, to compare the pixels two builds paint), --scale N and --scale-bits 16|32 (also copy
// what reaches the display into a window N times as large, as the desktop programs do), --bmp
// FILE (with --scenario: the screen as the last frame left it), --mixer, --library-hashes
// (mixer_bench.cpp, library_check.cpp).
#include "bench.h"

#include <dlfcn.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label) // a device build: no valgrind there
#endif

extern char **environ;

// Without the C++ library (the device build links none).
static double max_of(double a, double b) {
    return a > b ? a : b;
}

static int compare_u32(const void *a, const void *b) {
    uint32_t x = *(const uint32_t *)a, y = *(const uint32_t *)b;
    return x < y ? -1 : x > y;
}

static int compare_double(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

// The scenarios.
enum { SC_ATTRACT, SC_LEVEL1, SC_BUSIEST, SC_TIPOVER, NUM_SCENARIOS };
static const char *const scenario_names[NUM_SCENARIOS] = {"attract", "level1", "busiest",
                                                          "tipover"};
static const char *const scenario_titles[NUM_SCENARIOS] = {
    "attract cycle, idle", "level 1, no input", "busiest play, level 20", "tip-over sequence"};
static const int default_frames[NUM_SCENARIOS] = {900, 600, 2000, 8};
static const int warm_frames[NUM_SCENARIOS] = {10, 10, 30, 1};

struct stats {
    int frames;
    double median_us, p99_us, max_us, mean_us;
    double rects, pixels, max_pixels;
    double blits, fills;
    long flips;
    long allocs;
};

static stats summarize(int first) {
    static uint32_t work[MAX_FRAMES];
    stats st;
    memset(&st, 0, sizeof st);
    int n = 0;
    double sum = 0;
    for (int i = first; i < num_records; i++) {
        const frame_record &r = records[i];
        work[n++] = r.work_ns;
        sum += r.work_ns;
        st.rects += r.rects;
        st.pixels += r.pixels;
        st.max_pixels = max_of(st.max_pixels, (double)r.pixels);
        st.blits += r.blits;
        st.fills += r.fills;
        st.flips += r.flips;
        st.allocs += r.allocs;
    }
    st.frames = n;
    if (n == 0)
        return st;
    qsort(work, n, sizeof work[0], compare_u32);
    st.median_us = (n % 2 ? work[n / 2] : (work[n / 2 - 1] + work[n / 2]) / 2.0) / 1000.0;
    int k = (int)(0.99 * (n - 1) + 0.5);
    st.p99_us = work[k] / 1000.0;
    st.max_us = work[n - 1] / 1000.0;
    st.mean_us = sum / n / 1000.0;
    st.rects /= n;
    st.pixels /= n;
    st.blits /= n;
    st.fills /= n;
    return st;
}

// Play notes, to say what the frames held.
struct play_notes {
    int cannon_down_frames; // frames with the cannon destroyed
    int tip_overs;
    int level_ups;
    int shot_frames; // frames with the ball in flight
    int particles;   // live particle slots, summed over the frames
};
static play_notes notes;

static void note_frame(const loop_state *s, int level_before) {
    if (player_exploding != 0)
        notes.cannon_down_frames++;
    if (level != level_before)
        notes.level_ups++;
    if (s->shot_active)
        notes.shot_frames++;
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        if (explosion[i].life != 0)
            notes.particles++;
}

static void reset_run(void) {
    srand(1);
    fake_now = 0;
    fake_slept = 0;
    fake_drains = 0;
    drain_hook = NULL;
    delay_hook = NULL;
    frames_reset();
    memset(&notes, 0, sizeof notes);
}

// The attract cycle: no input; Escape ends it after the given number of frames.
static int attract_frames;
static int attract_delays;

static void attract_hook(int drain) {
    if (drain == attract_frames)
        queue_event(key_down(SDLK_ESCAPE));
}

// The full repaint of a page: the page the cycle shows, drawn again in every frame.
static void attract_repaint(void) {
    attract_delays++;
    if (frame_flips() != 0)
        return;
    draw_attract_page((attract_delays / ATTRACT_PAGE_FRAMES) % ATTRACT_PAGES);
}

static void run_attract(int mode, int frames) {
    reset_run();
    attract_frames = frames;
    attract_delays = 0;
    drain_hook = attract_hook;
    if (mode == MODE_FULL)
        delay_hook = attract_repaint;
    frame_on_delay = 1;
    frame_begin();
    title();
    frames_stop();
    frame_on_delay = 0;
    delay_hook = NULL;
    drain_hook = NULL;
}

// Game scenarios.
static loop_state game_state;
static unsigned lcg_state;

static int lcg(int range) {
    lcg_state = lcg_state * 1103515245u + 12345u;
    return (int)((lcg_state >> 16) % (unsigned)range);
}

const int BUSY_TEETER = 200;    // tilted, but far from either detonator
const int BUSY_TOP_LIMIT = 110; // falling weights start over before they reach the cannon

static void respawn_particle(explosion_type *e, int life) {
    e->life = life;
    e->kind = EXPLOSION_MONSTER;
    e->x = 10 + lcg(300);
    e->y = 20 + lcg(120);
    e->vx = lcg(9) - 4;
    e->vy = lcg(15) - 10;
}

static void busiest_setup(loop_state *s) {
    (void)s;
    lcg_state = 1;
    level = 20;
    set_level_background();
    teeter = BUSY_TEETER;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monster_type *m = &monsters[i];
        m->alive = 1;
        if (i < 9) {
            m->falling = 0;
            m->landed = 1;
        } else {
            m->falling = 1;
            m->landed = 0;
            m->y = img_h(IMG_LETTERS) + (i - 9) * 11;
        }
    }
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        respawn_particle(&explosion[i], 2 + i % 31);
}

static int busy_dir;

// Keeps the busiest state busy: every weight falling or landed, every particle slot alive,
// the ball fired again as soon as it ends, the cannon running from side to side.
static void busiest_hook(int drain) {
    teeter = BUSY_TEETER;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monster_type *m = &monsters[i];
        if (m->alive == 0 || (m->falling && m->y > BUSY_TOP_LIMIT)) {
            m->alive = 1;
            m->falling = 1;
            m->landed = 0;
            m->y = img_h(IMG_LETTERS);
        }
    }
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        if (explosion[i].life <= 1)
            respawn_particle(&explosion[i], 32);
    int lim = 160 - img_w(IMG_WHEEL1) - img_w(IMG_CANNON) / 2;
    if (drain == 0) {
        busy_dir = 1;
        queue_event(key_down(SDLK_RIGHT));
    } else if (busy_dir > 0 && cannon_x >= lim - 24) {
        busy_dir = -1;
        queue_event(key_up(SDLK_RIGHT));
        queue_event(key_down(SDLK_LEFT));
    } else if (busy_dir < 0 && cannon_x <= -lim + 24) {
        busy_dir = 1;
        queue_event(key_up(SDLK_LEFT));
        queue_event(key_down(SDLK_RIGHT));
    }
    queue_event(key_down(SDLK_RETURN));
}

static void run_game(int scenario, int mode, int warm, int frames) {
    reset_run();
    loop_state *s = &game_state;
    start_game(s);
    if (scenario == SC_BUSIEST) {
        busiest_setup(s);
        drain_hook = busiest_hook;
    }
    draw_mode = mode;
    full_state = s;
    hold_drawing(mode != MODE_DIRTY);
    for (int i = 0; i < warm + frames; i++) {
        if (scenario == SC_TIPOVER)
            teeter = 3000; // far past a detonator: this frame's check sets the sequence off
        int level_before = level;
        if (i >= warm)
            frame_begin();
        game_frame(s);
        frame_end();
        if (i >= warm) {
            note_frame(s, level_before);
            notes.tip_overs += records[num_records - 1].flips >= 12;
        }
    }
    hold_drawing(0);
    draw_mode = MODE_DIRTY;
    full_state = NULL;
    drain_hook = NULL;
}

static stats run_scenario(int scenario, int mode, int frames) {
    if (scenario == SC_ATTRACT) {
        run_attract(mode, frames);
        return summarize(warm_frames[scenario]);
    }
    run_game(scenario, mode, warm_frames[scenario], frames);
    return summarize(0);
}

static void print_header_row(void) {
    printf("%-24s %-6s %6s %9s %9s %9s %8s %9s %7s %7s %8s\n", "scenario", "draw", "frames",
           "median us", "p99 us", "max us", "rects", "pixels", "blits", "fills", "allocs");
}

static void print_row(int scenario, const char *mode, const stats &st) {
    printf("%-24s %-6s %6d %9.2f %9.2f %9.2f %8.1f %9.0f", scenario_titles[scenario], mode,
           st.frames, st.median_us, st.p99_us, st.max_us, st.rects, st.pixels);
    if (calls_counted)
        printf(" %7.1f %7.1f %8.3f\n", st.blits, st.fills,
               st.frames ? (double)st.allocs / st.frames : 0.0);
    else
        printf("  (blits, fills, allocs: not counted)\n");
}

static void print_notes(int scenario, int frames) {
    if (scenario == SC_ATTRACT || frames == 0)
        return;
    printf("    %s: cannon destroyed in %d frames, ball in flight in %d, %.1f particles a "
           "frame, %d tip-overs, %d level advances\n",
           scenario_names[scenario], notes.cannon_down_frames, notes.shot_frames,
           (double)notes.particles / frames, notes.tip_overs, notes.level_ups);
}

// The callers of the first allocations counted in the steady-state records.
static void print_alloc_callers(int first) {
    int shown = 0;
    for (int i = 0; i < alloc_callers_n; i++) {
        if (alloc_callers_frame[i] < first)
            continue;
        if (shown++ == 0)
            printf("    first heap allocations on the main thread, by caller:\n");
        Dl_info info;
        if (dladdr(alloc_callers[i], &info) && info.dli_fname)
            printf("      %p %s+0x%lx %s\n", alloc_callers[i], info.dli_fname,
                   (unsigned long)((char *)alloc_callers[i] - (char *)info.dli_fbase),
                   info.dli_sname ? info.dli_sname : "");
        else
            printf("      %p\n", alloc_callers[i]);
    }
    alloc_callers_n = 0;
}

static int first_steady(int scenario) {
    return scenario == SC_ATTRACT ? warm_frames[scenario] : 0;
}

// Blits and pixels by picture over the busiest scenario's frames.
static void print_pictures(int frames) {
    if (!calls_counted) {
        printf("\nBusiest play by picture: not counted (nothing stands in front of the device "
               "build's SDL)\n");
        return;
    }
    picture_counts_reset();
    count_pictures = 1;
    run_game(SC_BUSIEST, MODE_DIRTY, 0, frames);
    count_pictures = 0;
    printf("\nBusiest play, per frame by picture (blits onto the screen, pixels painted, share "
           "of them opaque in the picture):\n");
    printf("  %-20s %8s %9s %8s\n", "picture", "blits", "pixels", "opaque");
    long total_blits = 0, total_pixels = 0, total_opaque = 0;
    for (int i = 0; i < NUM_IMAGES; i++) {
        const picture_count &c = picture_counts[i];
        if (c.blits == 0)
            continue;
        printf("  %-20s %8.1f %9.1f %7.0f%%\n", image_names[i], (double)c.blits / frames,
               (double)c.pixels / frames, c.pixels ? 100.0 * c.opaque / c.pixels : 0.0);
        total_blits += c.blits;
        total_pixels += c.pixels;
        total_opaque += c.opaque;
    }
    printf("  %-20s %8.1f %9.1f %7.0f%%\n", "all pictures", (double)total_blits / frames,
           (double)total_pixels / frames, total_pixels ? 100.0 * total_opaque / total_pixels : 0);
    const picture_count &f = picture_counts[NUM_IMAGES];
    printf("  %-20s %8.1f %9.1f\n", "fills (SDL_FillRect)", (double)f.blits / frames,
           (double)f.pixels / frames);
}

static void print_blitters(void) {
    printf("\nSDL's blit routines by picture (screen %d bpp R%08x G%08x B%08x, pictures %d bpp "
           "A%08x R%08x G%08x B%08x):\n",
           screen->format->BitsPerPixel, screen->format->Rmask, screen->format->Gmask,
           screen->format->Bmask, images[IMG_PANEL]->format->BitsPerPixel,
           images[IMG_PANEL]->format->Amask, images[IMG_PANEL]->format->Rmask,
           images[IMG_PANEL]->format->Gmask, images[IMG_PANEL]->format->Bmask);
    static const int shown[] = {IMG_PANEL, IMG_BADDIE1, IMG_LETTERS, IMG_CANNON};
    for (int i : shown) {
        char text[400];
        describe_blitter(i, text, sizeof text);
        printf("  %-12s %s\n", image_names[i], text);
    }
}

// Ways of holding the pictures. SDL 1.2 blits a per-pixel-alpha surface either through its
// alpha blitter, which visits every pixel, or, once the surface is run-length encoded
// (SDL_SetAlpha with SDL_RLEACCEL), by skipping transparent runs and copying opaque ones. The
// pictures have alpha 0 or 255 only, so both paint the same pixels (checked below). RLE costs
// more for a blit of a small piece of a picture: the runs before the piece are walked.
enum { PICS_PLAIN, PICS_RLE_ALL, PICS_RLE_WHOLE, PICS_RLE_CHIPS, NUM_PICTURE_SETS };
static const char *const picture_set_names[NUM_PICTURE_SETS] = {"plain", "rle-all", "rle-whole",
                                                                "rle-chips"};
static const char *const picture_set_titles[NUM_PICTURE_SETS] = {
    "as the game loads them",
    "every picture run-length encoded",
    "run-length encoded but the font strips and the weight",
    "run-length encoded but the font strips; debris chips from a plain copy of the weight",
};

static SDL_Surface *loaded_images[NUM_IMAGES]; // the game's own, given back before finish()
static SDL_Surface *set_images[NUM_IMAGES + 1];
static int current_set = PICS_PLAIN;

static int is_font_strip(int i) {
    return i == IMG_LETTERS || i == IMG_LETTERS_YELLOW || i == IMG_NUMBERS ||
           i == IMG_NUMBERS_YELLOW;
}

static void free_set(void) {
    for (int i = 0; i <= NUM_IMAGES; i++) {
        if (set_images[i])
            SDL_FreeSurface(set_images[i]);
        set_images[i] = NULL;
    }
    chip_source = NULL;
    for (int i = 0; i < NUM_IMAGES; i++)
        images[i] = loaded_images[i];
}

static void use_picture_set(int set) {
    if (loaded_images[0] == NULL)
        for (int i = 0; i < NUM_IMAGES; i++)
            loaded_images[i] = images[i];
    free_set();
    current_set = set;
    if (set == PICS_PLAIN)
        return;
    for (int i = 0; i < NUM_IMAGES; i++) {
        int rle = set == PICS_RLE_ALL ||
                  (set == PICS_RLE_WHOLE && !is_font_strip(i) && i != IMG_BADDIE1) ||
                  (set == PICS_RLE_CHIPS && !is_font_strip(i));
        if (!rle)
            continue;
        // A copy in the same format, so the game's own surfaces stay as they were.
        set_images[i] = SDL_DisplayFormatAlpha(loaded_images[i]);
        SDL_SetAlpha(set_images[i], SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
        images[i] = set_images[i];
    }
    if (set == PICS_RLE_CHIPS)
        chip_source = set_images[NUM_IMAGES] = SDL_DisplayFormatAlpha(loaded_images[IMG_BADDIE1]);
}

// Start-up: the real program (ff-run) is started and stops at its first page.
struct stamps {
    double main_ms, sdl_init_ms, video_ms, first_image_ms, pictures_ms, first_page_ms;
};

static void exe_dir(char *out, size_t size) {
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n < 0)
        n = 0;
    out[n] = 0;
    char *slash = strrchr(out, '/');
    if (slash)
        *slash = 0;
}

// Runs ff-run with the given argument, none when it is empty; returns 0 on failure.
static int spawn_run(const char *arg, char *output, size_t size, uint64_t *t0, long *maxrss_kb) {
    char path[4096];
    exe_dir(path, sizeof path - 16);
    strcat(path, "/ff-run");
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[3] = {(char *)"ff-run", arg[0] != '\0' ? (char *)arg : NULL, NULL};
    pid_t pid;
    *t0 = now_ns();
    int err = posix_spawn(&pid, path, &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        fprintf(stderr, "ff-bench: cannot start %s\n", path);
        return 0;
    }
    size_t used = 0;
    ssize_t got;
    while (used + 1 < size && (got = read(fds[0], output + used, size - 1 - used)) > 0)
        used += (size_t)got;
    output[used] = 0;
    close(fds[0]);
    int status;
    struct rusage ru;
    wait4(pid, &status, 0, &ru);
    *maxrss_kb = ru.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static double stamp_ms(const char *output, const char *name, uint64_t t0) {
    char key[64];
    snprintf(key, sizeof key, "stamp %s ", name);
    const char *p = strstr(output, key);
    if (p == NULL)
        return -1;
    unsigned long long ns = strtoull(p + strlen(key), NULL, 10);
    return (double)(ns - t0) / 1e6;
}

static double median_of(double *v, int n) {
    qsort(v, n, sizeof v[0], compare_double);
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

static void measure_startup(int runs) {
    const int MAX_RUNS = 64;
    static double col[6][MAX_RUNS];
    static const char *const names[6] = {"main",        "sdl_init", "video",
                                         "first_image", "pictures", "first_page"};
    static const char *const labels[6] = {
        "process start to main()",       "to SDL_Init",
        "to the display surface opened", "to the first picture load",
        "to all 17 pictures loaded",     "to the first page on the display (SDL_Flip)"};
    if (runs > MAX_RUNS)
        runs = MAX_RUNS;
    char output[4096];
    uint64_t t0;
    long rss;
    int n = 0;
    spawn_run("--first-page", output, sizeof output, &t0, &rss); // warms the file cache
    for (int r = 0; r < runs; r++) {
        if (!spawn_run("--first-page", output, sizeof output, &t0, &rss))
            continue;
        for (int k = 0; k < 6; k++)
            col[k][n] = stamp_ms(output, names[k], t0);
        n++;
    }
    printf("\nStart-up, %d runs of the real program (ff-run: the handheld build's entry, "
           "stopped at its first page), milliseconds from posix_spawn:\n",
           n);
    if (n == 0)
        return;
    for (int k = 0; k < 6; k++) {
        double median = median_of(col[k], n); // sorts the column
        printf("  %-45s median %7.2f  min %7.2f  max %7.2f\n", labels[k], median, col[k][0],
               col[k][n - 1]);
    }

    if (spawn_run("", output, sizeof output, &t0, &rss)) {
        printf("\nA whole run (ff-run: attract cycle, a game of 1500 frames, attract cycle, "
               "quit): peak resident memory %ld KiB\n",
               rss);
        const char *summary = strstr(output, "run:");
        if (summary)
            printf("  %s", summary);
    }
}

static void print_machine(void) {
    char model[256] = "unknown";
    FILE *f = fopen("/proc/cpuinfo", "r");
    if (f) {
        char line[512];
        while (fgets(line, sizeof line, f)) {
            if (strncmp(line, "model name", 10) == 0) {
                const char *colon = strchr(line, ':');
                if (colon) {
                    snprintf(model, sizeof model, "%s", colon + 2);
                    model[strcspn(model, "\n")] = 0;
                }
                break;
            }
        }
        fclose(f);
    }
    double load = 0;
    f = fopen("/proc/loadavg", "r");
    if (f) {
        if (fscanf(f, "%lf", &load) != 1)
            load = 0;
        fclose(f);
    }
    printf("Machine: %s, %ld cores, load average %.1f; compiler %s, %s build\n", model,
           sysconf(_SC_NPROCESSORS_ONLN), load, __VERSION__, FF_BUILD_TYPE);
    printf("Work is real time on this machine (SDL_Delay faked and excluded); rects and pixels "
           "are what SDL_UpdateRects or SDL_Flip received; allocs are heap allocations on the "
           "main thread; all per frame.\n");
}

static char scratch_home[] = "/tmp/ff-bench-XXXXXX";

static void remove_scratch_home(void) {
    char path[sizeof scratch_home + 32];
    snprintf(path, sizeof path, "%s/.fulcrumfrenzyrc", scratch_home);
    unlink(path);
    rmdir(scratch_home);
}

static void prepare_environment(void) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game reads and writes its high-score file at HOME: give it a scratch one.
    if (mkdtemp(scratch_home)) {
        setenv("HOME", scratch_home, 1);
        atexit(remove_scratch_home);
    }
    struct stat st;
    if (stat("data/images", &st) != 0 && chdir(FF_SOURCE_DIR) != 0)
        fprintf(stderr, "ff-bench: run it from the repository root\n");
}

// What each picture costs to blit: every picture blitted whole onto the middle of the screen,
// and the two kinds of piece the game blits (a debris chip of the weight, a letter of a font
// strip), as loaded and run-length encoded. Under callgrind each batch is dumped on its own.
struct piece {
    const char *name;
    int image;
    int w, h; // 0: the whole picture
};

static void measure_picture_costs(int reps) {
    const int PIECES = NUM_IMAGES + 3;
    static piece pieces[PIECES];
    int n = 0;
    for (int i = 0; i < NUM_IMAGES; i++)
        pieces[n++] = piece{image_names[i], i, 0, 0};
    pieces[n++] = piece{"debris chip (2x2 of the weight)", IMG_BADDIE1, 2, 2};
    pieces[n++] = piece{"letter (one cell of a strip)", IMG_LETTERS, 0, -1};
    // A score line held ready in the screen's own format, without alpha: what one blit of a
    // line drawn once (and again only when it changes) would cost instead of its letters.
    int gw = img_w(IMG_LETTERS) / 26;
    SDL_Surface *line = SDL_CreateRGBSurface(SDL_SWSURFACE, gw * 21 + 2, img_h(IMG_LETTERS) + 2,
                                             screen->format->BitsPerPixel, screen->format->Rmask,
                                             screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(line, NULL, 0);
    pieces[n++] = piece{"score line, ready in screen format", -1, 0, 0};
    static double ns[2][PIECES];
    static const int sets[2] = {PICS_PLAIN, PICS_RLE_ALL};
    for (int k = 0; k < 2; k++) {
        use_picture_set(sets[k]);
        for (int p = 0; p < n; p++) {
            SDL_Surface *src = pieces[p].image >= 0 ? images[pieces[p].image] : line;
            SDL_Rect part = {3, 5, (Uint16)pieces[p].w, (Uint16)pieces[p].h};
            if (pieces[p].h < 0) {
                part.x = (Sint16)(gw * 7);
                part.y = 0;
                part.w = (Uint16)gw;
                part.h = (Uint16)img_h(IMG_LETTERS);
            }
            SDL_Rect *srcrect = pieces[p].w != 0 || pieces[p].h < 0 ? &part : NULL;
            for (int r = 0; r < reps + 5; r++) {
                if (r == 5) {
                    frames_reset();
                    frame_begin();
                }
                SDL_Rect dst = {(Sint16)((WIDTH - src->w) / 2), (Sint16)((HEIGHT - src->h) / 2), 0,
                                0};
                if (srcrect) {
                    dst.x = 100;
                    dst.y = 100;
                }
                SDL_BlitSurface(src, srcrect, screen, &dst);
            }
            frame_end();
            ns[k][p] = (double)records[0].work_ns / reps;
            if (use_callgrind) {
                char label[128];
                snprintf(label, sizeof label, "picture %s %d", picture_set_names[sets[k]], p);
                CALLGRIND_DUMP_STATS_AT(label);
            }
        }
    }
    use_picture_set(PICS_PLAIN);
    printf("\nWhat a picture costs to blit onto the screen (%d blits each, real time per blit):\n",
           reps);
    printf("  %-34s %7s %7s %7s %9s %9s\n", "picture", "size", "opaque", "clear", "plain ns",
           "rle ns");
    for (int p = 0; p < n; p++) {
        SDL_Surface *src = pieces[p].image >= 0 ? images[pieces[p].image] : line;
        int w = pieces[p].w ? pieces[p].w : src->w, h = pieces[p].h ? pieces[p].h : src->h;
        int x0 = pieces[p].w ? 3 : 0, y0 = pieces[p].w ? 5 : 0;
        if (pieces[p].h < 0) {
            w = gw;
            h = img_h(IMG_LETTERS);
            x0 = gw * 7;
            y0 = 0;
        }
        long opaque = 0, clear = 0;
        if (src->format->Amask == 0) {
            opaque = (long)w * h;
        } else {
            for (int y = y0; y < y0 + h; y++)
                for (int x = x0; x < x0 + w; x++) {
                    const Uint8 *row = (const Uint8 *)src->pixels + y * src->pitch;
                    Uint32 a = ((const Uint32 *)row)[x] & src->format->Amask;
                    opaque += a == src->format->Amask;
                    clear += a == 0;
                }
        }
        char size[16];
        snprintf(size, sizeof size, "%dx%d", w, h);
        printf("  %-34s %7s %6.0f%% %6.0f%% %9.1f %9.1f\n", pieces[p].name, size,
               100.0 * opaque / (w * h), 100.0 * clear / (w * h), ns[0][p], ns[1][p]);
    }
    SDL_FreeSurface(line);
}

static const char *const mode_names[3] = {"dirty", "full", "none"};

// Timings on a shared machine wander with its load: a figure is the best of a few runs (the
// one with the lowest median); the counts are the same in every run, allocations the most.
static int repeats = 3;

static stats run_best(int scenario, int mode, int frames) {
    stats best = run_scenario(scenario, mode, frames);
    for (int r = 1; r < repeats; r++) {
        stats st = run_scenario(scenario, mode, frames);
        long allocs = st.allocs > best.allocs ? st.allocs : best.allocs;
        if (st.median_us < best.median_us)
            best = st;
        best.allocs = allocs;
    }
    return best;
}

static stats run_and_print(int scenario, int mode, int frames) {
    stats st = run_best(scenario, mode, frames);
    print_row(scenario, mode_names[mode], st);
    if (mode == MODE_DIRTY)
        print_notes(scenario, st.frames);
    print_alloc_callers(first_steady(scenario));
    return st;
}

// Runs a scenario with the screen hashed after every frame that painted.
static int hashes_of(int scenario, int frames, uint32_t *out) {
    hash_frames = 1;
    run_scenario(scenario, MODE_DIRTY, frames);
    hash_frames = 0;
    for (int i = 0; i < num_records; i++)
        out[i] = records[i].hash;
    return num_records;
}

// The screen after every frame that painted, of the busiest (300 frames), level 1 and attract
// scenarios, written to a file: compare two builds' files to see that a change to the game's
// drawing paints the same pixels.
static int write_hashes(const char *path) {
    static const int checked[3] = {SC_BUSIEST, SC_LEVEL1, SC_ATTRACT};
    static const int checked_frames[3] = {300, 600, 900};
    static uint32_t h[MAX_FRAMES];
    FILE *f = fopen(path, "w");
    if (f == NULL) {
        fprintf(stderr, "ff-bench: cannot write %s\n", path);
        return 1;
    }
    for (int k = 0; k < 3; k++) {
        int n = hashes_of(checked[k], checked_frames[k], h);
        for (int i = 0; i < n; i++)
            fprintf(f, "%s %d %08x\n", scenario_names[checked[k]], i, h[i]);
    }
    fclose(f);
    printf("frame hashes written to %s\n", path);
    return 0;
}

static void compare_picture_sets(void) {
    static const int checked[3] = {SC_BUSIEST, SC_LEVEL1, SC_ATTRACT};
    static const int checked_frames[3] = {300, 600, 900};
    static uint32_t plain[3][MAX_FRAMES], other[MAX_FRAMES];
    static int plain_n[3];
    use_picture_set(PICS_PLAIN);
    for (int k = 0; k < 3; k++)
        plain_n[k] = hashes_of(checked[k], checked_frames[k], plain[k]);

    printf("\nThe pictures held other ways (the game's code unchanged; the busiest and level 1 "
           "frames, dirty rectangles, and the busiest as a full repaint):\n");
    printf("  %-10s %10s %10s %10s %10s  %s\n", "pictures", "busiest us", "vs plain", "level1 us",
           "full us", "same pixels in every frame (busiest, level 1, attract)");
    double plain_busy = 0;
    for (int set = 0; set < NUM_PICTURE_SETS; set++) {
        if (set == PICS_RLE_CHIPS && !calls_counted)
            continue; // the chips are swapped in front of SDL's blit
        use_picture_set(set);
        int same[3];
        for (int k = 0; k < 3; k++) {
            int n = hashes_of(checked[k], checked_frames[k], other);
            same[k] = n == plain_n[k] && memcmp(other, plain[k], sizeof(uint32_t) * n) == 0;
        }
        stats busy = run_best(SC_BUSIEST, MODE_DIRTY, default_frames[SC_BUSIEST]);
        stats l1 = run_best(SC_LEVEL1, MODE_DIRTY, default_frames[SC_LEVEL1]);
        stats full = run_best(SC_BUSIEST, MODE_FULL, default_frames[SC_BUSIEST]);
        if (set == PICS_PLAIN)
            plain_busy = busy.median_us;
        printf("  %-10s %10.2f %9.2fx %10.2f %10.2f  %s %s %s   %s\n", picture_set_names[set],
               busy.median_us, busy.median_us > 0 ? plain_busy / busy.median_us : 0, l1.median_us,
               full.median_us, same[0] ? "yes" : "NO", same[1] ? "yes" : "NO",
               same[2] ? "yes" : "NO", picture_set_titles[set]);
    }
    use_picture_set(PICS_PLAIN);
}

// What the desktop programs' --scale costs a frame: the same runs with every rectangle (or
// flip) also copied into a window 2 and 3 times as large, at 16 and 32 bits (an X desktop's
// usual depth). The game's own screen stays 16 bits here; at 32 bits a stand-in screen of that
// depth is copied, the same rectangles.
static void print_scaled(void) {
    static const int scenarios[3] = {SC_BUSIEST, SC_LEVEL1, SC_ATTRACT};
    static const int modes[3] = {MODE_DIRTY, MODE_FULL, MODE_FULL};
    static const char *const mode_titles[3] = {"dirty", "full", "redraw"};
    printf("\nScaled to a window N times as large, as --scale N does (median work a frame, us; "
           "the attract row redraws its page every frame):\n");
    printf("  %-24s %-6s %9s %9s %9s %9s %9s\n", "scenario", "draw", "1x", "2x 16bit", "3x 16bit",
           "2x 32bit", "3x 32bit");
    for (int k = 0; k < 3; k++) {
        int frames = default_frames[scenarios[k]];
        use_scaled_display(0, 0);
        double base = run_best(scenarios[k], modes[k], frames).median_us;
        double us[4];
        for (int i = 0; i < 4; i++) {
            use_scaled_display(2 + i % 2, i < 2 ? 16 : 32);
            us[i] = run_best(scenarios[k], modes[k], frames).median_us;
        }
        printf("  %-24s %-6s %9.2f %9.2f %9.2f %9.2f %9.2f\n", scenario_titles[scenarios[k]],
               mode_titles[k], base, us[0], us[1], us[2], us[3]);
    }
    use_scaled_display(0, 0);
}

int main(int argc, char **argv) {
    alloc_count_init();
    int only = -1, frames = 0, modes = 7, startup = 1, pictures = PICS_PLAIN, repeats_given = 0;
    int scale = 0, scale_bits = 32;
    const char *hashes_path = NULL, *mixer_names = NULL, *record_path = NULL;
    const char *library_path = NULL, *bmp_path = NULL;
    double mixer_seconds = 10;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--scenario") == 0 && i + 1 < argc) {
            const char *name = argv[++i];
            for (int k = 0; k < NUM_SCENARIOS; k++)
                if (strcmp(name, scenario_names[k]) == 0)
                    only = k;
        } else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            const char *m = argv[++i];
            modes = 7;
            for (int k = 0; k < 3; k++)
                if (strcmp(m, mode_names[k]) == 0)
                    modes = 1 << k;
        } else if (strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            const char *name = argv[++i];
            for (int k = 0; k < NUM_PICTURE_SETS; k++)
                if (strcmp(name, picture_set_names[k]) == 0)
                    pictures = k;
        } else if (strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
            repeats = atoi(argv[++i]) > 1 ? atoi(argv[i]) : 1;
            repeats_given = 1;
        } else if (strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = atoi(argv[++i]);
            scale = scale < 1 ? 1 : scale > MAX_SCALE ? MAX_SCALE : scale;
        } else if (strcmp(argv[i], "--scale-bits") == 0 && i + 1 < argc) {
            scale_bits = atoi(argv[++i]) == 16 ? 16 : 32;
        } else if (strcmp(argv[i], "--copy") == 0) {
            copy_to_display = 1;
        } else if (strcmp(argv[i], "--callgrind") == 0) {
            use_callgrind = 1;
        } else if (strcmp(argv[i], "--no-startup") == 0) {
            startup = 0;
        } else if (strcmp(argv[i], "--picture-costs") == 0) {
            only = NUM_SCENARIOS;
        } else if (strcmp(argv[i], "--hashes") == 0 && i + 1 < argc) {
            hashes_path = argv[++i];
        } else if (strcmp(argv[i], "--bmp") == 0 && i + 1 < argc) {
            bmp_path = argv[++i];
        } else if (strcmp(argv[i], "--library-hashes") == 0 && i + 1 < argc) {
            library_path = argv[++i];
        } else if (strcmp(argv[i], "--mixer") == 0 && i + 1 < argc) {
            mixer_names = argv[++i];
        } else if (strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            mixer_seconds = atof(argv[++i]);
        } else if (strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
            record_path = argv[++i];
        } else {
            fprintf(stderr, "usage: ff-bench [--scenario attract|level1|busiest|tipover] "
                            "[--frames N] [--mode dirty|full|none] [--repeats N] "
                            "[--pictures plain|rle-all|rle-whole|rle-chips] [--copy] "
                            "[--callgrind] [--no-startup] [--picture-costs] [--hashes FILE] "
                            "[--scale N] [--scale-bits 16|32] "
                            "[--mixer all|NAME,... [--seconds S] [--record FILE.wav]] "
                            "[--library-hashes FILE] [--bmp FILE (with --scenario)]\n");
            return 2;
        }
    }
    if (pictures == PICS_RLE_CHIPS && !calls_counted) {
        fprintf(stderr, "ff-bench: --pictures rle-chips swaps the chips in front of SDL's blit, "
                        "which the device build does not have\n");
        return 2;
    }
    if (frames > MAX_FRAMES - 32)
        frames = MAX_FRAMES - 32;
    prepare_environment();
    if (mixer_names != NULL)
        mixer_capture();
    if (!setup()) {
        fprintf(stderr, "ff-bench: the game's start-up failed\n");
        return 1;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    use_picture_set(pictures);
    if (scale > 0)
        use_scaled_display(scale, scale_bits);

    if (library_path != NULL) {
        int result = library_hashes(library_path);
        free_set();
        finish();
        return result;
    }
    if (mixer_names != NULL) {
        int result = run_mixer(mixer_names, mixer_seconds, record_path);
        free_set();
        finish();
        return result;
    }
    if (hashes_path != NULL) {
        int result = write_hashes(hashes_path);
        free_set();
        finish();
        return result;
    }
    if (only == NUM_SCENARIOS) {
        measure_picture_costs(frames ? frames : 200);
        free_set();
        finish();
        return 0;
    }
    if (only >= 0) {
        // One scenario, as the profiler script runs it: once, unless asked otherwise.
        if (!repeats_given)
            repeats = 1;
        int n = frames ? frames : default_frames[only];
        printf("pictures: %s\n", picture_set_titles[pictures]);
        if (scaled_display)
            printf("scaled: a window %d times as large, %d bits\n", scaled_display, scale_bits);
        print_header_row();
        for (int mode = MODE_DIRTY; mode <= MODE_NONE; mode++)
            if ((modes & (1 << mode)) && (only != SC_TIPOVER || mode == MODE_DIRTY))
                run_and_print(only, mode, n);
        if (only == SC_BUSIEST)
            print_blitters();
        if (bmp_path != NULL && SDL_SaveBMP(screen, bmp_path) != 0)
            fprintf(stderr, "ff-bench: %s: %s\n", bmp_path, SDL_GetError());
        free_set();
        finish();
        return 0;
    }

    print_machine();
    printf("Screen %dx%d, %d bits per pixel; pictures %s\n\n", screen->w, screen->h,
           screen->format->BitsPerPixel, picture_set_titles[pictures]);
    print_header_row();
    stats dirty[NUM_SCENARIOS], full[NUM_SCENARIOS];
    for (int sc = 0; sc < NUM_SCENARIOS; sc++) {
        int n = frames ? frames : default_frames[sc];
        dirty[sc] = run_and_print(sc, MODE_DIRTY, n);
        if (sc == SC_TIPOVER)
            continue; // the sequence is full-screen pages already
        full[sc] = run_and_print(sc, MODE_FULL, n);
        if (sc != SC_ATTRACT)
            run_and_print(sc, MODE_NONE, n);
    }
    printf("\n(full: the same frames drawn by a full-screen repaint; none: the same frames with "
           "nothing drawn, the game's logic and bookkeeping alone)\n");
    printf("\nFull repaint against dirty rectangles (median work, and pixels brought to the "
           "display):\n");
    for (int sc = 0; sc < NUM_SCENARIOS; sc++) {
        if (sc == SC_TIPOVER)
            continue;
        printf("  %-24s %7.1f times the work, %7.1f times the pixels\n", scenario_titles[sc],
               dirty[sc].median_us > 0 ? full[sc].median_us / dirty[sc].median_us : 0,
               dirty[sc].pixels > 0 ? full[sc].pixels / dirty[sc].pixels : 0);
    }
    const stats &tip = dirty[SC_TIPOVER];
    printf("  (tip-over: %.0f us for the whole sequence, %ld pages, %.1f us a page)\n",
           tip.median_us, tip.frames ? tip.flips / tip.frames : 0,
           tip.flips ? tip.median_us * tip.frames / tip.flips : 0);

    copy_to_display = 1;
    printf("\nWith a display driver that copies what it is given (a shadow copy, modelled):\n");
    print_header_row();
    stats cd = run_and_print(SC_BUSIEST, MODE_DIRTY, default_frames[SC_BUSIEST]);
    stats cf = run_and_print(SC_BUSIEST, MODE_FULL, default_frames[SC_BUSIEST]);
    copy_to_display = 0;
    printf("  %-24s %7.1f times the work\n", scenario_titles[SC_BUSIEST],
           cd.median_us > 0 ? cf.median_us / cd.median_us : 0);

    print_scaled();

    print_pictures(300);
    print_blitters();
    measure_picture_costs(200);
    if (pictures == PICS_PLAIN)
        compare_picture_sets();

    if (startup)
        measure_startup(20);
    free_set();
    finish();
    return 0;
}
