// ff-bench: what a frame, the start-up and a whole run cost. It runs the game's own code
// headless (SDL's dummy drivers) under a fake clock through fixed scenarios and prints figures;
// it judges nothing.
//
//   ff-bench                          every scenario, every way of drawing, start-up, memory
//   ff-bench --scenario busiest --frames 300 --mode dirty --callgrind
//                                     one scenario, for tools/callgrind-frame.sh
// Options: --scenario attract|level1|busiest|tipover, --frames N, --mode dirty|full|none (each),
// --pictures plain|rle-all|rle-whole (the picture sets, scenarios.cpp), --copy (model a
// display driver that copies), --no-startup, --callgrind (count only the frames' work),
// --picture-costs (only the blit cost of each picture), --repeats N (timed runs per figure, the
// best kept; 3, or 1 for a single scenario), --hashes FILE (only the screen's hash after every
// frame, to compare the pixels two builds paint), --scale N and --scale-bits 16|32 (also copy
// what reaches the display into a window N times as large, as the desktop programs do), --bmp
// FILE (with --scenario: the screen as the last frame left it), --mixer, --library-hashes
// (mixer_bench.cpp, library_check.cpp).
#include "bench.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char usage[] =
    "usage: ff-bench [--scenario attract|level1|busiest|tipover] [--frames N] "
    "[--mode dirty|full|none] [--repeats N] [--pictures plain|rle-all|rle-whole] [--copy] "
    "[--callgrind] [--no-startup] [--picture-costs] [--hashes FILE] [--scale N] "
    "[--scale-bits 16|32] [--mixer all|NAME,... [--seconds S] [--record FILE.wav]] "
    "[--library-hashes FILE] [--bmp FILE (with --scenario)]\n";

static int named(const char *name, const char *const *names, int n) {
    for (int k = 0; k < n; k++)
        if (strcmp(name, names[k]) == 0)
            return k;
    return -1;
}

// Returns 0 on an option it does not know, or a name it does not know.
static int read_options(int argc, char **argv, bench_options *o) {
    memset(o, 0, sizeof *o);
    o->scenario = -1;
    o->modes = (1 << NUM_MODES) - 1;
    o->pictures = PICS_PLAIN;
    o->repeats = 0; // 3, or 1 for a single scenario
    o->startup = 1;
    o->scale_bits = 32;
    o->mixer_seconds = 10;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i], *value = i + 1 < argc ? argv[i + 1] : NULL;
        int used = value != NULL; // the option took the next argument
        if (strcmp(a, "--scenario") == 0 && value) {
            o->scenario = named(value, scenario_names, NUM_SCENARIOS);
            if (o->scenario < 0)
                return 0;
        } else if (strcmp(a, "--mode") == 0 && value) {
            int m = named(value, mode_names, NUM_MODES);
            if (m < 0)
                return 0;
            o->modes = 1 << m;
        } else if (strcmp(a, "--pictures") == 0 && value) {
            o->pictures = named(value, picture_set_names, NUM_PICTURE_SETS);
            if (o->pictures < 0)
                return 0;
        } else if (strcmp(a, "--frames") == 0 && value) {
            o->frames = atoi(value);
        } else if (strcmp(a, "--repeats") == 0 && value) {
            o->repeats = atoi(value) > 1 ? atoi(value) : 1;
        } else if (strcmp(a, "--scale") == 0 && value) {
            int n = atoi(value);
            o->scale = n < 1 ? 1 : n > MAX_SCALE ? MAX_SCALE : n;
        } else if (strcmp(a, "--scale-bits") == 0 && value) {
            o->scale_bits = atoi(value) == 16 ? 16 : 32;
        } else if (strcmp(a, "--hashes") == 0 && value) {
            o->hashes_path = value;
        } else if (strcmp(a, "--bmp") == 0 && value) {
            o->bmp_path = value;
        } else if (strcmp(a, "--library-hashes") == 0 && value) {
            o->library_path = value;
        } else if (strcmp(a, "--mixer") == 0 && value) {
            o->mixer_names = value;
        } else if (strcmp(a, "--seconds") == 0 && value) {
            o->mixer_seconds = atof(value);
        } else if (strcmp(a, "--record") == 0 && value) {
            o->record_path = value;
        } else {
            used = 0;
            if (strcmp(a, "--copy") == 0)
                o->copy = 1;
            else if (strcmp(a, "--callgrind") == 0)
                o->callgrind = 1;
            else if (strcmp(a, "--no-startup") == 0)
                o->startup = 0;
            else if (strcmp(a, "--picture-costs") == 0)
                o->scenario = PICTURE_COSTS;
            else
                return 0;
        }
        i += used;
    }
    if (o->frames > MAX_FRAMES - 32)
        o->frames = MAX_FRAMES - 32;
    if (o->repeats == 0)
        o->repeats = o->scenario >= 0 ? 1 : 3;
    return 1;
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

static stats run_and_print(int scenario, int mode, int frames, int repeats) {
    stats st = run_best(scenario, mode, frames, repeats);
    print_row(scenario, mode, st);
    if (mode == MODE_DIRTY)
        print_notes(scenario, st.frames);
    print_alloc_callers(first_steady(scenario));
    return st;
}

// One scenario, as the profiler script and the device's figures run it.
static void one_scenario(const bench_options &o) {
    int n = o.frames ? o.frames : default_frames[o.scenario];
    printf("pictures: %s\n", picture_set_titles[o.pictures]);
    if (scaled_display)
        printf("scaled: a window %d times as large, %d bits\n", scaled_display, o.scale_bits);
    print_header_row();
    for (int mode = 0; mode < NUM_MODES; mode++)
        if ((o.modes & (1 << mode)) && (o.scenario != SC_TIPOVER || mode == MODE_DIRTY))
            run_and_print(o.scenario, mode, n, o.repeats);
    if (o.scenario == SC_BUSIEST)
        print_blitters();
    if (o.bmp_path != NULL && SDL_SaveBMP(screen, o.bmp_path) != 0)
        fprintf(stderr, "ff-bench: %s: %s\n", o.bmp_path, SDL_GetError());
}

static void picture_costs(int reps) {
    static piece_cost costs[PIECES];
    int n = measure_picture_costs(reps, costs);
    print_picture_costs(costs, n, reps);
}

static void every_figure(const bench_options &o) {
    print_machine();
    printf("Screen %dx%d, %d bits per pixel; pictures %s\n\n", screen->w, screen->h,
           screen->format->BitsPerPixel, picture_set_titles[o.pictures]);
    print_header_row();
    static stats dirty[NUM_SCENARIOS], full[NUM_SCENARIOS];
    for (int sc = 0; sc < NUM_SCENARIOS; sc++) {
        int n = o.frames ? o.frames : default_frames[sc];
        dirty[sc] = run_and_print(sc, MODE_DIRTY, n, o.repeats);
        if (sc == SC_TIPOVER)
            continue; // the sequence is full-screen pages already
        full[sc] = run_and_print(sc, MODE_FULL, n, o.repeats);
        if (sc != SC_ATTRACT)
            run_and_print(sc, MODE_NONE, n, o.repeats);
    }
    print_full_against_dirty(dirty, full);

    copy_to_display = 1;
    printf("\nWith a display driver that copies what it is given (a shadow copy, modelled):\n");
    print_header_row();
    stats cd = run_and_print(SC_BUSIEST, MODE_DIRTY, default_frames[SC_BUSIEST], o.repeats);
    stats cf = run_and_print(SC_BUSIEST, MODE_FULL, default_frames[SC_BUSIEST], o.repeats);
    copy_to_display = o.copy;
    printf("  %-24s %7.1f times the work\n", scenario_titles[SC_BUSIEST],
           cd.median_us > 0 ? cf.median_us / cd.median_us : 0);

    static scaled_figures scaled[SCALED_ROWS];
    measure_scaled(o.repeats, scaled);
    print_scaled(scaled);
    const int picture_frames = 300;
    count_busiest_pictures(picture_frames);
    print_pictures(picture_counts, picture_frames);
    print_blitters();
    picture_costs(200);
    if (o.pictures == PICS_PLAIN) {
        static picture_set_figures sets[NUM_PICTURE_SETS];
        measure_picture_sets(o.repeats, sets);
        print_picture_sets(sets);
    }
    if (o.startup) {
        static startup_figures f;
        measure_startup(20, &f);
        print_startup(f);
    }
}

int main(int argc, char **argv) {
    alloc_count_init();
    bench_options o;
    if (!read_options(argc, argv, &o)) {
        fputs(usage, stderr);
        return 2;
    }
    prepare_environment();
    if (o.mixer_names != NULL)
        mixer_capture();
    if (!setup()) {
        fprintf(stderr, "ff-bench: the game's start-up failed\n");
        return 1;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    copy_to_display = o.copy;
    use_callgrind = o.callgrind;
    use_picture_set(o.pictures);
    if (o.scale > 0)
        use_scaled_display(o.scale, o.scale_bits);

    int result = 0;
    if (o.library_path != NULL)
        result = library_hashes(o.library_path);
    else if (o.mixer_names != NULL)
        result = run_mixer(o.mixer_names, o.mixer_seconds, o.record_path);
    else if (o.hashes_path != NULL)
        result = write_hashes(o.hashes_path);
    else if (o.scenario == PICTURE_COSTS)
        picture_costs(o.frames ? o.frames : 200);
    else if (o.scenario >= 0)
        one_scenario(o);
    else
        every_figure(o);
    use_scaled_display(0, 0);
    free_picture_set();
    finish();
    return result;
}
