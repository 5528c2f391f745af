/*
 * Logs or counts the display calls and hands the drawing to SDL, while time comes from a counter
 * and input from a queue of event batches. display_poll_event takes one batch per drain, and the
 * hooks let a test change that batch, look at what is shown or refuse a start-up call. All of this
 * state is global, so harness_reset has to run between tests or one test's script and counts reach
 * the next. harness_start is separate from that: it runs the game's setup once per process.
 */
#include "harness.h"
#include "display.h"

#include <deque>
#include <stdio.h>
#include <stdlib.h>

Uint32 harness_now;
Uint32 harness_slept;
int harness_delays;
Uint32 harness_tick_step;
std::function<void(int, std::vector<SDL_Event> &)> harness_on_drain;
int harness_dry_limit = 100000;
int harness_forced_quits;
int harness_flips;
int harness_updates;
std::vector<SDL_Rect> harness_last_update;
std::function<void(SDL_Surface *, int, const SDL_Rect *)> harness_on_show;
std::vector<std::string> harness_calls;
std::function<bool(const std::string &call)> harness_refuse;

static std::deque<std::vector<SDL_Event>> script;
static std::vector<SDL_Event> batch;
static size_t batch_pos;
static bool in_drain;
static int drains;
static int dry_drains;

// Asks the test whether the call just logged is to fail.
static bool refused(void) {
    // Reads the newest log entry, so the caller must push its own entry first.
    return harness_refuse && harness_refuse(harness_calls.back());
}

// The display interface as the tests see it: SDL's dummy driver draws, the clock and the
// events are the script's.
int display_init(void) {
    harness_calls.push_back("init");
    if (refused())
        return -1;
    return SDL_Init(SDL_INIT_VIDEO);
}

void display_set_caption(const char *title, const char *icon) {
    harness_calls.push_back(std::string("caption(") + title + "|" + icon + ")");
    SDL_WM_SetCaption(title, icon);
}

SDL_Surface *display_set_mode(int width, int height, int bpp, Uint32 flags) {
    std::string m =
        "mode(" + std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bpp);
    if (flags & SDL_FULLSCREEN)
        m += " full screen";
    if (flags & SDL_ANYFORMAT)
        m += " any format";
    // A flag outside the two known ones still shows in the log: SDL_DOUBLEBUF, for one, adds " and
    // more".
    if (flags & ~(Uint32)(SDL_FULLSCREEN | SDL_ANYFORMAT))
        m += " and more";
    // Logged before the refusal is asked, so a refused call is in the log too.
    harness_calls.push_back(m + ")");
    if (refused())
        return NULL;
    return SDL_SetVideoMode(width, height, bpp, flags);
}

SDL_Surface *display_format(SDL_Surface *loaded) {
    harness_calls.push_back("format");
    if (refused())
        return NULL;
    return SDL_DisplayFormatAlpha(loaded);
}

int display_flip(SDL_Surface *surface) {
    harness_flips++;
    int result = SDL_Flip(surface);
    if (harness_on_show)
        harness_on_show(surface, 0, NULL);
    return result;
}

void display_update(SDL_Surface *surface, int n, SDL_Rect *r) {
    harness_updates++;
    // Copies the rectangles, so a test can read them after the caller's array is gone.
    harness_last_update.assign(r, r + n);
    SDL_UpdateRects(surface, n, r);
    if (harness_on_show)
        harness_on_show(surface, n, r);
}

// A batch of two events gives 1, 1, 0 and the next call opens a new drain. A caller that stops
// before the 0 stays in the same batch.
int display_poll_event(SDL_Event *event) {
    if (!in_drain) {
        in_drain = true;
        batch.clear();
        batch_pos = 0;
        if (!script.empty()) {
            batch = script.front();
            script.pop_front();
        } else if (harness_dry_limit > 0 && ++dry_drains > harness_dry_limit) {
            // With a limit of 2, the first two dry drains are empty and the third gets the quit. A
            // limit of 0 or less turns this off, and scripted empty batches do not count as dry.
            batch.push_back(quit_event());
            harness_forced_quits++;
        }
        // Runs after the batch has left the script and before the count goes up: the first drain
        // is number 0, and events scripted from the hook wait for a later drain.
        if (harness_on_drain)
            harness_on_drain(drains, batch);
        drains++;
    }
    if (batch_pos < batch.size()) {
        if (event != NULL)
            *event = batch[batch_pos];
        batch_pos++;
        return 1;
    }
    in_drain = false;
    return 0;
}

Uint32 display_ticks(void) {
    // Returns the time before the step: at 100 with a step of 5, two calls give 100 and 105.
    Uint32 now = harness_now;
    harness_now += harness_tick_step;
    return now;
}

void display_delay(Uint32 ms) {
    harness_now += ms;
    harness_slept += ms;
    harness_delays++;
}

void display_shutdown(void) {
    harness_calls.push_back("shutdown");
    SDL_Quit();
}

// Leaves the started flag alone, so SDL and the loaded pictures outlive a reset.
void harness_reset(void) {
    harness_now = 0;
    harness_slept = 0;
    harness_delays = 0;
    harness_tick_step = 0;
    harness_on_drain = nullptr;
    harness_dry_limit = 100000;
    harness_forced_quits = 0;
    harness_flips = 0;
    harness_updates = 0;
    harness_last_update.clear();
    harness_on_show = nullptr;
    harness_calls.clear();
    harness_refuse = nullptr;
    script.clear();
    batch.clear();
    batch_pos = 0;
    // A reset may come in the middle of a drain; without this the next poll would end the old
    // drain instead of opening a new one.
    in_drain = false;
    drains = 0;
    dry_drains = 0;
}

void harness_script(const std::vector<SDL_Event> &events) {
    script.push_back(events);
}

void harness_idle(int n) {
    for (int i = 0; i < n; i++)
        script.emplace_back();
}

int harness_drains(void) {
    return drains;
}
size_t harness_pending(void) {
    // The batch now being delivered has already been popped and is not counted.
    return script.size();
}

SDL_Surface *draw_aside(void (*draw)(void)) {
    SDL_Surface *real = screen;
    int flips = harness_flips;
    std::function<void(SDL_Surface *, int, const SDL_Rect *)> on_show;
    // Swapping with an empty function silences the hook while draw() runs, and keeps it for the
    // swap back.
    on_show.swap(harness_on_show);
    // The copy starts with what the real screen shows, so parts that draw() leaves alone keep
    // their old pixels. The caller owns the returned surface.
    screen = SDL_ConvertSurface(real, real->format, SDL_SWSURFACE);
    draw();
    SDL_Surface *drawn = screen;
    screen = real;
    harness_flips = flips;
    harness_on_show.swap(on_show);
    return drawn;
}

std::string read_file(const std::string &path) {
    std::string bytes;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return bytes;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    fclose(f);
    return bytes;
}

static bool started;

static void stop(void) {
    if (started)
        finish();
    started = false;
}

void harness_start(void) {
    if (started)
        return;
    if (!setup()) {
        fprintf(stderr, "harness: the game's start-up failed\n");
        abort();
    }
    started = true;
    // Registered only after a successful setup, and once, thanks to the flag. Exit handlers run in
    // reverse order, so when the first start comes from main or later, stop() runs before the
    // globals above are destroyed.
    atexit(stop);
}
