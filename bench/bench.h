// The benchmark's instruments: a fake clock, scripted events, what reaches the display, and
// per-frame records of the work done. The game's code runs unchanged on the benchmark's own
// display (display_bench.cpp), in place of src/layer/display.cpp.
#ifndef BENCH_H
#define BENCH_H

#include "display_fake.h"
#include "events.h"
#include "fulcrum.h"

#include <stdint.h>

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

// The fake clock (display_fake.h's fake_now and fake_slept): display_ticks stands still
// within a frame, display_delay advances it at once.

// Scripted events. The drain hook runs as each drain (a run of display_poll_event calls up to the
// one returning 0) begins; it may queue events for that drain. Its time is not counted.
extern void (*drain_hook)(int drain); // drains are counted in fake_drains
extern void (*delay_hook)(void); // runs inside every display_delay, counted as the frame's work
void queue_event(const SDL_Event &e);

// Drawing modes: the game's dirty rectangles, a full repaint of every frame, or no drawing
// at all (the game's logic and bookkeeping alone).
enum { MODE_DIRTY, MODE_FULL, MODE_NONE };
extern int draw_mode;
extern Uint8 suppress_drawing;       // the game's own paints and display calls do nothing
void hold_drawing(Uint8 on);         // sets suppress_drawing, and holds the draws back
extern const loop_state *full_state; // the loop whose frame MODE_FULL repaints
extern Uint8 copy_to_display;        // model a driver that copies what reaches the display
// The desktop programs' scaled window: what reaches the display is also copied N times as
// large (scale_rects) into a window-sized surface of 16 or 32 bits, inside the frame's work.
extern int scaled_display;                // N, or 0 for none
void use_scaled_display(int n, int bits); // n 0 turns it off
void repaint_full(void);                  // background, fulcrum, every element, a flip

// Per-frame records.
struct frame_record {
    uint32_t work_ns; // real time of the frame's work, hooks and the delays excluded
    uint32_t rects;   // rectangles brought to the display
    uint32_t pixels;  // their pixels (an SDL_Flip counts as the whole screen)
    uint32_t allocs;  // heap allocations on the main thread
    uint32_t flips;
    uint32_t blits; // SDL_BlitSurface calls
    uint32_t fills; // SDL_FillRect calls
    uint32_t hash;  // of the screen's pixels after the frame, when hashing is on
};
const int MAX_FRAMES = 8192;
extern frame_record records[MAX_FRAMES];
extern int num_records;
extern Uint8 frame_on_delay; // a display_delay closes the open frame and opens the next
extern Uint8 hash_frames;    // hash the screen after every frame
extern Uint8 use_callgrind;  // collect callgrind costs only inside the frames' work

void frame_begin(void);
void frame_end(void);
void frames_stop(void); // drops an open frame without recording it
void frames_reset(void);
int frame_flips(void); // flips so far in the open frame

// Sub-rectangle blits of the weight picture (the debris chips) take their pixels from this
// surface instead, when it is set.
extern SDL_Surface *chip_source;

// Which SDL blit routine a picture's blits onto the screen go through (filled in after a blit).
void describe_blitter(int image, char *out, int size);

// Per-picture accounting: blits and pixels by source picture, on while set.
extern Uint8 count_pictures;
struct picture_count {
    long blits;
    long pixels; // painted on the screen
    long opaque; // of those, from source pixels with alpha 255
};
extern picture_count picture_counts[NUM_IMAGES + 1]; // the last: fills
void picture_counts_reset(void);

uint64_t now_ns(void);

// The mixer alone (mixer_bench.cpp): mixer_capture, before the game's setup, asks for its
// sound as --sound does; run_mixer keeps the named effects (comma separated, or "all")
// sounding at once while SDL's audio thread mixes SECONDS of audio, each buffer's mixing a
// frame for the instruction counter, recorded as a WAV file when RECORD_PATH is given.
void mixer_capture(void);
int run_mixer(const char *names, double seconds, const char *record_path);

// The device's libraries' results as hashes (library_check.cpp), written to PATH.
int library_hashes(const char *path);

#endif
