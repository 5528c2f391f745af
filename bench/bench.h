// The benchmark's parts, over the game's own code on the shared fake display:
//   scenarios.cpp     set-up and running of each scenario, the picture sets, pictures counted
//   display_bench.cpp the hooks on the fake display: events, delays, what reaches it
//   measure.cpp       frame records, statistics, hashes, callgrind and the counter's marks,
//                     the picture sets' and the scaled window's figures, the blit costs
//   seam.cpp          SDL_FillRect and SDL_UpperBlit counted in front of SDL's (desktop only)
//   alloc_count.cpp   heap allocations counted (desktop only)
//   startup.cpp       the real program started, its stamps read
//   mixer_bench.cpp   the mixer alone on SDL's audio thread, each buffer a counted frame
//   library_check.cpp the device libraries' results as hashes, to compare with Debian's
//   report.cpp        the printing of the figures it is given
//   main.cpp          the options and the order of the runs
#ifndef BENCH_H
#define BENCH_H

#include "display_fake.h"
#include "events.h"
#include "fulcrum.h"

#include <stdint.h>

// The options, read once by main.
struct bench_options {
    int scenario; // one of the scenarios, -1 for all, PICTURE_COSTS for --picture-costs
    int frames;   // 0: each scenario's own
    int modes;    // bits 1 << MODE_...
    int pictures; // PICS_...
    int repeats;  // timed runs per figure, the best kept
    int startup;  // the start-up and memory figures
    int scale;    // --scale N, 0 for none
    int scale_bits;
    Uint8 copy;      // --copy
    Uint8 callgrind; // --callgrind
    const char *hashes_path, *bmp_path, *library_path;
    const char *mixer_names, *record_path;
    double mixer_seconds;
};

// Fills, blits and heap allocations are counted only over the desktop's shared libraries,
// where the benchmark's front functions stand before SDL's and the C library's; the device
// build has none, and its reports say "not counted".
extern const Uint8 calls_counted;

// Heap allocations, counted by the replacement malloc family in alloc_count.cpp.
extern volatile int alloc_counting; // count only while set
extern long alloc_main;             // made on the main thread
extern long alloc_other;            // made on any other thread (SDL's audio thread)
const int ALLOC_CALLERS = 16;
extern void *alloc_callers[ALLOC_CALLERS];     // return addresses of the first main-thread ones
extern int alloc_callers_frame[ALLOC_CALLERS]; // and the record each fell in
extern int alloc_callers_n;
void alloc_count_init(void); // marks the calling thread as the main thread

// The scenarios (scenarios.cpp).
enum { SC_ATTRACT, SC_LEVEL1, SC_BUSIEST, SC_TIPOVER, NUM_SCENARIOS, PICTURE_COSTS };
extern const char *const scenario_names[NUM_SCENARIOS];
extern const char *const scenario_titles[NUM_SCENARIOS];
extern const int default_frames[NUM_SCENARIOS];
int first_steady(int scenario); // the first record that counts

// Drawing modes: the game's dirty rectangles; a full repaint of every frame; or nothing
// reaching the display (the game's draws clipped to nothing: SDL_UpperBlit then zeroes the
// blit's rectangle, which add_rect drops, so its dirty list holds only the erase rectangles).
enum { MODE_DIRTY, MODE_FULL, MODE_NONE, NUM_MODES };
extern const char *const mode_names[NUM_MODES];

// Play notes, to say what the frames held.
struct play_notes {
    int cannon_down_frames; // frames with the cannon destroyed
    int tip_overs;
    int level_ups;
    int shot_frames; // frames with the ball in flight
    int particles;   // live particle slots, summed over the frames
};
extern play_notes notes;

void run_scenario(int scenario, int mode, int frames); // fills records from first_steady on
void repaint_full(void); // background, fulcrum, every element, a flip: the "full" frame

// Ways of holding the pictures, made as copies through the game's own image array.
enum { PICS_PLAIN, PICS_RLE_ALL, PICS_RLE_WHOLE, NUM_PICTURE_SETS };
extern const char *const picture_set_names[NUM_PICTURE_SETS];
extern const char *const picture_set_titles[NUM_PICTURE_SETS];
void use_picture_set(int set);
void free_picture_set(void); // the game's own pictures back, before finish()

// The hooks on the fake display (display_bench.cpp). The drain hook runs as each drain (a run
// of display_poll_event calls up to the one returning 0) begins and may queue events for it;
// its time is not counted. The delay hook runs inside every display_delay, counted as the
// frame's work.
extern void (*drain_hook)(int drain); // drains are counted in fake_drains
// The busiest play's drain hook is a load generator: it sets the game's state, no events.
extern void (*delay_hook)(void);
void queue_event(const SDL_Event &e);
// Held drawing: the screen's clip rectangle is made empty, so that SDL's own clipping turns
// each of the game's fills and blits into no drawing, and nothing reaches the display; with
// draw_mode MODE_FULL, where the game hands its rectangles over, repaint_full runs instead.
extern int draw_mode;
extern const loop_state *full_state; // the loop whose frame MODE_FULL repaints
void hold_drawing(Uint8 on);
extern Uint8 copy_to_display; // model a driver that copies what reaches the display
// The desktop programs' scaled window: what reaches the display is also copied N times as
// large (scale_rects) into a window-sized surface of 16 or 32 bits, inside the frame's work.
extern int scaled_display;                // N, or 0 for none
void use_scaled_display(int n, int bits); // n 0 turns it off

// Per-frame records (measure.cpp).
struct frame_record {
    uint32_t work_ns; // real time of the frame's work, hooks and the delays excluded
    uint32_t rects;   // rectangles brought to the display
    uint32_t pixels;  // their pixels (an SDL_Flip counts as the whole screen)
    uint32_t allocs;  // heap allocations on the main thread
    uint32_t flips;
    uint32_t blits;                                    // SDL_BlitSurface calls, clipped ones too
    uint32_t fills;                                    // SDL_FillRect calls, clipped ones too
    uint32_t repaint_ns, repaint_blits, repaint_fills; // of those, the full repaint's
    uint32_t hash; // of the screen's pixels after the frame, when hashing is on
};
const int MAX_FRAMES = 8192;
extern frame_record records[MAX_FRAMES];
extern int num_records;
extern frame_record frame_now; // the open frame's counts
extern Uint8 frame_on_delay;   // a display_delay closes the open frame and opens the next
extern Uint8 hash_frames;      // hash the screen after every frame
extern Uint8 use_callgrind;    // collect callgrind costs only inside the frames' work

// The instruction counter's marks (measure.cpp): counting on, off, a frame's end, a frame dropped.
extern "C" {
void bench_count_on(void);
void bench_count_off(void);
void bench_count_frame(void);
void bench_count_drop(void);
}

void frame_begin(void);
void frame_end(void);
void frames_stop(void); // drops an open frame without recording it
void frames_reset(void);
uint64_t now_ns(void);

// Work done on the benchmark's behalf inside a frame is taken out of it while one lives.
struct pause_scope {
    uint64_t t0;
    Uint8 was_open;
    int was_counting;
    pause_scope();
    ~pause_scope();
};

struct stats {
    int frames;
    double median_us, p99_us, max_us, mean_us;
    double rects, pixels, max_pixels;
    double blits, fills;
    double repaint_us, repaint_blits, repaint_fills; // the full repaint's share (median, means)
    long flips;
    long allocs;
};
double median_of(double *v, int n); // sorts V
stats summarize(int first);
// Timings on a shared machine wander with its load: the best of REPEATS runs (the one with the
// lowest median); the counts are the same in every run, allocations the most.
stats run_best(int scenario, int mode, int frames, int repeats);
int hashes_of(int scenario, int frames, uint32_t *out); // the screen after every frame painted
int write_hashes(const char *path);
const int CHECKED = 3; // the scenarios whose frames are hashed, and how many
extern const int checked_scenarios[CHECKED];
extern const int checked_frames[CHECKED];

// Per-picture accounting (seam.cpp): blits and pixels by source picture, on while set.
extern Uint8 count_pictures;
struct picture_count {
    long blits;
    long pixels; // painted on the screen
    long opaque; // of those, from source pixels with alpha 255
};
extern picture_count picture_counts[NUM_IMAGES + 1]; // the last: fills
void picture_counts_reset(void);
void count_busiest_pictures(int frames); // picture_counts over the busiest play (scenarios.cpp)

// Each picture set's median work (run_best) and whether it paints the plain set's pixels in
// every frame of the checked scenarios (measure.cpp).
struct picture_set_figures {
    double busiest_us, level1_us, full_us; // busiest and level 1 dirty, busiest full
    Uint8 same[CHECKED];
};
void measure_picture_sets(int repeats, picture_set_figures *out); // NUM_PICTURE_SETS

// The scaled window's cost (measure.cpp): a scenario's median work at 1x, 2x and 3x at 16
// bits, 2x and 3x at 32.
const int SCALED_ROWS = 3, SCALED_WAYS = 5;
struct scaled_figures {
    int scenario;
    const char *title; // how it draws: dirty, full, or redraw (the attract page every frame)
    double us[SCALED_WAYS];
};
void measure_scaled(int repeats, scaled_figures *out); // SCALED_ROWS

// What each picture costs to blit (measure.cpp), as loaded and run-length encoded.
const int PIECES = NUM_IMAGES + 3;
struct piece_cost {
    const char *name;
    int w, h;
    double opaque, clear; // shares of the piece's pixels
    double ns[2];         // real time per blit: as loaded, every picture run-length encoded
};
int measure_picture_costs(int reps, piece_cost *out); // returns how many

// How SDL blits a picture onto the screen, told from the surfaces' public fields.
void describe_picture(int image, char *out, int size);

// Start-up (startup.cpp): the real program (ff-run) started and stopped at its first page.
const int STAMPS = 6;
struct startup_figures {
    int runs;
    double median[STAMPS], least[STAMPS], most[STAMPS]; // ms from posix_spawn
    long whole_run_rss_kb;                              // 0 when the whole run failed
    char whole_run_summary[256];
};
extern const char *const stamp_titles[STAMPS];
void measure_startup(int runs, startup_figures *out);

// The report (report.cpp): it prints the figures it is given and runs nothing.
void print_machine(void);
void print_header_row(void);
void print_row(int scenario, int mode, const stats &st);
void print_notes(int scenario, int frames);
void print_alloc_callers(int first);
void print_pictures(const picture_count *counts, int frames);
void print_blitters(void);
void print_picture_costs(const piece_cost *costs, int n, int reps);
void print_picture_sets(const picture_set_figures *sets); // NUM_PICTURE_SETS of them
void print_scaled(const scaled_figures *rows);            // SCALED_ROWS of them
void print_full_against_dirty(const stats *dirty, const stats *full);
void print_startup(const startup_figures &f);

// The mixer alone (mixer_bench.cpp): mixer_capture, before the game's setup, asks for its
// sound as --sound does; run_mixer keeps the named effects (comma separated, or "all")
// sounding at once while SDL's audio thread mixes SECONDS of audio, each buffer's mixing a
// frame for the instruction counter, recorded as a WAV file when RECORD_PATH is given.
void mixer_capture(void);
int run_mixer(const char *names, double seconds, const char *record_path);

// The device's libraries' results as hashes (library_check.cpp), written to PATH.
int library_hashes(const char *path);

#endif
