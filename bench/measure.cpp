// The measurement: each frame's work timed and its counts recorded, the statistics over the
// records, the screen's hashes, callgrind's collection and the marks of the instruction
// counter (tools/qemu-count), and the cost of a blit of each picture.
#include "bench.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// A device build: no valgrind there.
#define CALLGRIND_TOGGLE_COLLECT (void)0
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

#ifdef FF_BENCH_STATIC_SDL
// Nothing stands in front of the device build's SDL (seam.cpp is the desktop's).
const Uint8 calls_counted = 0;
Uint8 count_pictures;
picture_count picture_counts[NUM_IMAGES + 1];
void picture_counts_reset(void) {}
#endif

frame_record records[MAX_FRAMES];
int num_records;
frame_record frame_now;
Uint8 frame_on_delay;
Uint8 hash_frames;
Uint8 use_callgrind;

uint64_t now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

// The open frame.
static Uint8 frame_open;
static uint64_t frame_t0;
static uint64_t frame_paused_ns;
static long frame_allocs0;

static void collect_toggle(void) {
    if (use_callgrind)
        CALLGRIND_TOGGLE_COLLECT;
}

// Marks for the instruction counter of qemu-user (tools/qemu-count): it counts the calling
// thread's instructions from an entry of bench_count_on to one of bench_count_off, and ends a
// frame at bench_count_frame (or drops it at bench_count_drop). Each stores its own value so
// that the compiler cannot fold them into one.
extern "C" {
volatile int bench_count_last;
__attribute__((noinline, used)) void bench_count_on(void) {
    bench_count_last = 1;
}
__attribute__((noinline, used)) void bench_count_off(void) {
    bench_count_last = 2;
}
__attribute__((noinline, used)) void bench_count_frame(void) {
    bench_count_last = 3;
}
__attribute__((noinline, used)) void bench_count_drop(void) {
    bench_count_last = 4;
}
}

void frame_begin(void) {
    memset(&frame_now, 0, sizeof frame_now);
    frame_paused_ns = 0;
    frame_allocs0 = alloc_main;
    frame_open = 1;
    alloc_counting = 1;
    collect_toggle();
    bench_count_on();
    frame_t0 = now_ns();
}

static uint32_t hash_screen(void) {
    uint32_t h = 2166136261u;
    const Uint8 *row = (const Uint8 *)screen->pixels;
    int bytes = screen->w * screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; y++, row += screen->pitch)
        for (int i = 0; i < bytes; i++)
            h = (h ^ row[i]) * 16777619u;
    return h;
}

void frame_end(void) {
    if (!frame_open)
        return;
    uint64_t t1 = now_ns();
    bench_count_frame();
    collect_toggle();
    alloc_counting = 0;
    frame_open = 0;
    frame_now.work_ns = (uint32_t)(t1 - frame_t0 - frame_paused_ns);
    frame_now.allocs = (uint32_t)(alloc_main - frame_allocs0);
    if (hash_frames && (frame_now.rects != 0 || frame_now.flips != 0))
        frame_now.hash = hash_screen();
    if (num_records < MAX_FRAMES)
        records[num_records++] = frame_now;
}

void frames_stop(void) {
    if (!frame_open)
        return;
    bench_count_drop();
    collect_toggle();
    alloc_counting = 0;
    frame_open = 0;
}

void frames_reset(void) {
    frames_stop();
    num_records = 0;
}

pause_scope::pause_scope() : t0(now_ns()), was_open(frame_open), was_counting(alloc_counting) {
    alloc_counting = 0;
    if (was_open) {
        bench_count_off();
        collect_toggle();
    }
}

pause_scope::~pause_scope() {
    if (was_open) {
        collect_toggle();
        bench_count_on();
    }
    alloc_counting = was_counting;
    frame_paused_ns += now_ns() - t0;
}

// Without the C++ library (the device build links none).
static double max_of(double a, double b) {
    return a > b ? a : b;
}

static int compare_double(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

double median_of(double *v, int n) {
    qsort(v, n, sizeof v[0], compare_double);
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

stats summarize(int first) {
    static double work[MAX_FRAMES], repaint[MAX_FRAMES];
    stats st;
    memset(&st, 0, sizeof st);
    int n = 0;
    double sum = 0;
    for (int i = first; i < num_records; i++) {
        const frame_record &r = records[i];
        repaint[n] = r.repaint_ns;
        work[n++] = r.work_ns;
        sum += r.work_ns;
        st.rects += r.rects;
        st.pixels += r.pixels;
        st.max_pixels = max_of(st.max_pixels, (double)r.pixels);
        st.blits += r.blits;
        st.fills += r.fills;
        st.repaint_blits += r.repaint_blits;
        st.repaint_fills += r.repaint_fills;
        st.flips += r.flips;
        st.allocs += r.allocs;
    }
    st.frames = n;
    if (n == 0)
        return st;
    st.repaint_us = median_of(repaint, n) / 1000.0;
    st.median_us = median_of(work, n) / 1000.0; // sorts the work
    int k = (int)(0.99 * (n - 1) + 0.5);
    st.p99_us = work[k] / 1000.0;
    st.max_us = work[n - 1] / 1000.0;
    st.mean_us = sum / n / 1000.0;
    st.rects /= n;
    st.pixels /= n;
    st.blits /= n;
    st.fills /= n;
    st.repaint_blits /= n;
    st.repaint_fills /= n;
    return st;
}

stats run_best(int scenario, int mode, int frames, int repeats) {
    run_scenario(scenario, mode, frames);
    stats best = summarize(first_steady(scenario));
    for (int r = 1; r < repeats; r++) {
        run_scenario(scenario, mode, frames);
        stats st = summarize(first_steady(scenario));
        long allocs = st.allocs > best.allocs ? st.allocs : best.allocs;
        if (st.median_us < best.median_us)
            best = st;
        best.allocs = allocs;
    }
    return best;
}

int hashes_of(int scenario, int frames, uint32_t *out) {
    hash_frames = 1;
    run_scenario(scenario, MODE_DIRTY, frames);
    hash_frames = 0;
    for (int i = 0; i < num_records; i++)
        out[i] = records[i].hash;
    return num_records;
}

// The screen after every frame that painted, of the busiest (300 frames), level 1 and attract
// scenarios: compare two builds' files to see that a change to the game's drawing paints the
// same pixels.
const int checked_scenarios[CHECKED] = {SC_BUSIEST, SC_LEVEL1, SC_ATTRACT};
const int checked_frames[CHECKED] = {300, 600, 900};

int write_hashes(const char *path) {
    static uint32_t h[MAX_FRAMES];
    FILE *f = fopen(path, "w");
    if (f == NULL) {
        fprintf(stderr, "ff-bench: cannot write %s\n", path);
        return 1;
    }
    for (int k = 0; k < CHECKED; k++) {
        int n = hashes_of(checked_scenarios[k], checked_frames[k], h);
        for (int i = 0; i < n; i++)
            fprintf(f, "%s %d %08x\n", scenario_names[checked_scenarios[k]], i, h[i]);
    }
    fclose(f);
    printf("frame hashes written to %s\n", path);
    return 0;
}

void measure_picture_sets(int repeats, picture_set_figures *out) {
    static uint32_t plain[CHECKED][MAX_FRAMES], other[MAX_FRAMES];
    static int plain_n[CHECKED];
    use_picture_set(PICS_PLAIN);
    for (int k = 0; k < CHECKED; k++)
        plain_n[k] = hashes_of(checked_scenarios[k], checked_frames[k], plain[k]);
    for (int set = 0; set < NUM_PICTURE_SETS; set++) {
        use_picture_set(set);
        picture_set_figures &f = out[set];
        for (int k = 0; k < CHECKED; k++) {
            int n = hashes_of(checked_scenarios[k], checked_frames[k], other);
            f.same[k] = n == plain_n[k] && memcmp(other, plain[k], sizeof(uint32_t) * n) == 0;
        }
        f.busiest_us =
            run_best(SC_BUSIEST, MODE_DIRTY, default_frames[SC_BUSIEST], repeats).median_us;
        f.level1_us = run_best(SC_LEVEL1, MODE_DIRTY, default_frames[SC_LEVEL1], repeats).median_us;
        f.full_us = run_best(SC_BUSIEST, MODE_FULL, default_frames[SC_BUSIEST], repeats).median_us;
    }
    use_picture_set(PICS_PLAIN);
}

// What the desktop programs' --scale costs a frame: the same runs with every rectangle (or
// flip) also copied into a window 2 and 3 times as large, at 16 and 32 bits (an X desktop's
// usual depth). The game's own screen stays 16 bits here; at 32 bits a stand-in screen of that
// depth is copied, the same rectangles.
void measure_scaled(int repeats, scaled_figures *out) {
    static const int scenarios[SCALED_ROWS] = {SC_BUSIEST, SC_LEVEL1, SC_ATTRACT};
    static const int modes[SCALED_ROWS] = {MODE_DIRTY, MODE_FULL, MODE_FULL};
    static const char *const titles[SCALED_ROWS] = {"dirty", "full", "redraw"};
    for (int k = 0; k < SCALED_ROWS; k++) {
        scaled_figures &r = out[k];
        r.scenario = scenarios[k];
        r.title = titles[k];
        int frames = default_frames[r.scenario];
        use_scaled_display(0, 0);
        r.us[0] = run_best(r.scenario, modes[k], frames, repeats).median_us;
        for (int i = 0; i < SCALED_WAYS - 1; i++) { // 2x and 3x at 16 bits, then at 32
            use_scaled_display(2 + i % 2, i < 2 ? 16 : 32);
            r.us[1 + i] = run_best(r.scenario, modes[k], frames, repeats).median_us;
        }
    }
    use_scaled_display(0, 0);
}

// What each picture costs to blit: every picture blitted whole onto the middle of the screen,
// and the two kinds of piece the game blits (a debris chip of the weight, a letter of a font
// strip), as loaded and run-length encoded, and a score line held ready in the screen's own
// format, without alpha: what one blit of a line drawn once (and again only when it changes)
// would cost instead of its letters. Under callgrind each batch is dumped on its own.
struct piece {
    const char *name;
    SDL_Surface *const *source; // the picture as the set in use holds it
    SDL_Rect part;              // w 0: the whole picture
};

static void shares_of(SDL_Surface *src, const SDL_Rect &r, piece_cost *c) {
    long opaque = 0, clear = 0;
    SDL_LockSurface(src); // an encoded picture's pixels are there only while it is locked
    if (src->format->Amask == 0) {
        opaque = (long)r.w * r.h;
    } else {
        for (int y = r.y; y < r.y + r.h; y++)
            for (int x = r.x; x < r.x + r.w; x++) {
                const Uint8 *row = (const Uint8 *)src->pixels + y * src->pitch;
                Uint32 a = ((const Uint32 *)row)[x] & src->format->Amask;
                opaque += a == src->format->Amask;
                clear += a == 0;
            }
    }
    SDL_UnlockSurface(src);
    c->opaque = (double)opaque / (r.w * r.h);
    c->clear = (double)clear / (r.w * r.h);
}

int measure_picture_costs(int reps, piece_cost *out) {
    static piece pieces[PIECES];
    int n = 0;
    for (int i = 0; i < NUM_IMAGES; i++)
        pieces[n++] = piece{image_names[i], &images[i], {0, 0, 0, 0}};
    pieces[n++] = piece{"debris chip of the weight",
                        &images[IMG_BADDIE1],
                        {3, 5, (Uint16)DEBRIS_CHIP, (Uint16)DEBRIS_CHIP}};
    int gw = img_w(IMG_LETTERS) / FONT_LETTERS;
    pieces[n++] = piece{"letter (one cell of a strip)",
                        &images[IMG_LETTERS],
                        {(Sint16)(gw * 7), 0, (Uint16)gw, (Uint16)img_h(IMG_LETTERS)}};
    static SDL_Surface *line;
    line = SDL_CreateRGBSurface(SDL_SWSURFACE, gw * 21 + 2, img_h(IMG_LETTERS) + 2,
                                screen->format->BitsPerPixel, screen->format->Rmask,
                                screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(line, NULL, 0);
    pieces[n++] = piece{"score line, ready in screen format", &line, {0, 0, 0, 0}};
    static const int sets[2] = {PICS_PLAIN, PICS_RLE_ALL};
    for (int k = 0; k < 2; k++) {
        use_picture_set(sets[k]);
        for (int p = 0; p < n; p++) {
            SDL_Surface *src = *pieces[p].source;
            SDL_Rect part = pieces[p].part;
            SDL_Rect *srcrect = part.w != 0 ? &part : NULL;
            if (srcrect == NULL) {
                part.w = (Uint16)src->w;
                part.h = (Uint16)src->h;
            }
            out[p].name = pieces[p].name;
            out[p].w = part.w;
            out[p].h = part.h;
            if (k == 0)
                shares_of(src, part, &out[p]);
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
            out[p].ns[k] = (double)records[0].work_ns / reps;
            if (use_callgrind) {
                char label[128];
                snprintf(label, sizeof label, "picture %s %d", picture_set_names[sets[k]], p);
                CALLGRIND_DUMP_STATS_AT(label);
            }
        }
    }
    use_picture_set(PICS_PLAIN);
    SDL_FreeSurface(line);
    line = NULL;
    return n;
}

// SDL 1.2 picks a blit routine from the two surfaces' public fields: a run-length encoded
// surface goes through its RLE blitter, per-pixel alpha through the alpha blitter of the two
// formats, a colour key or a surface alpha through theirs, and the rest is a copy.
static void format_of(const SDL_PixelFormat *f, char *out, int size) {
    snprintf(out, size, "%d bpp A%08x R%08x G%08x B%08x", f->BitsPerPixel, f->Amask, f->Rmask,
             f->Gmask, f->Bmask);
}

void describe_picture(int image, char *out, int size) {
    const SDL_Surface *s = images[image];
    char from[80], to[80];
    format_of(s->format, from, sizeof from);
    format_of(screen->format, to, sizeof to);
    const char *how = "a copy (no alpha, no colour key)";
    int alpha = (s->flags & SDL_SRCALPHA) != 0;
    if (s->flags & SDL_RLEACCEL)
        how = alpha && s->format->Amask ? "run-length encoded, per-pixel alpha"
                                        : "run-length encoded";
    else if (alpha && s->format->Amask)
        how = "per-pixel alpha, every pixel visited";
    else if (alpha)
        how = "surface alpha";
    else if (s->flags & SDL_SRCCOLORKEY)
        how = "colour key";
    snprintf(out, size, "%s; %s onto %s", how, from, to);
}
