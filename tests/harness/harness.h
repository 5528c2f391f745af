// Test harness: the game's loops run headless against a fake clock and a script of events.
// It drives the shared fake of the display interface (display_fake.h), linked instead of
// src/layer/display.cpp, so the game's own code runs unchanged and carries no test hooks. SDL's
// dummy driver does the drawing.
#ifndef HARNESS_H
#define HARNESS_H

#include "fulcrum.h"
#include "events.h"
#include "pixels.h"

#include <functional>
#include <string>
#include <vector>

// The fake clock: display_ticks returns harness_now and display_delay advances it.
// They are the shared fake's own (display_fake.h) under the harness's names.
extern Uint32 &harness_now;
extern Uint32 &harness_slept; // sum of every display_delay since the reset
extern int &harness_delays;   // number of display_delay calls since the reset
extern Uint32
    &harness_tick_step; // added to the clock by every display_ticks (0: time stands still)

// The script: one batch of events per drain. A drain is a run of display_poll_event calls up to
// the one that returns 0; a game or attract frame drains once, a tip-over twice.
void harness_reset(void);
void harness_script(const std::vector<SDL_Event> &events); // appends one drain's batch
void harness_idle(int drains);                             // appends empty batches
int harness_drains(void);                                  // drains begun since the reset
size_t harness_pending(void);                              // scripted batches not yet drained
// Called as each drain begins, with its batch, which it may change.
extern std::function<void(int drain, std::vector<SDL_Event> &events)> harness_on_drain;
// Once this many drains have run past the end of the script, every further drain delivers
// SDL_QUIT, so a runaway loop ends; harness_forced_quits counts them.
extern int harness_dry_limit;
extern int harness_forced_quits;

// What reached the display.
extern int harness_flips;
extern int harness_updates;
extern std::vector<SDL_Rect> harness_last_update; // the rectangles of the last display_update
// Called after each flip (n 0, rects null) and each update with what was handed over.
extern std::function<void(SDL_Surface *screen, int n, const SDL_Rect *rects)> harness_on_show;

// The start-up and shutdown calls, in order: "init", "caption(T|I)", "mode(320x240x16 any
// format)" (or "full screen any format"), "format" (one per picture), "shutdown"; and, where
// the sound's fake is linked, its "audio" and "mixer(...)".
extern std::vector<std::string> harness_calls;
// Asked after each of them is logged (with its entry): true makes it fail. The hook sets the
// error text with SDL_SetError.
extern std::function<bool(const std::string &call)> harness_refuse;
// Logs a call for another fake (the sound's); true when harness_refuse makes it fail.
bool harness_log(const std::string &call);

// Runs a full-screen drawer (a page of the attract cycle, say) on a copy of the screen and
// returns that copy; the real screen and the flip count stay as they were, and
// harness_on_show hears nothing of it.
SDL_Surface *draw_aside(void (*draw)(void));

// The whole of a file's bytes; empty when it cannot be read.
std::string read_file(const std::string &path);

// Starts SDL and loads the pictures once for the whole test program (setup()); finish()
// runs at exit. Aborts when the start-up fails.
void harness_start(void);

#endif
