#include "harness.h"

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

static std::deque<std::vector<SDL_Event>> script;
static std::vector<SDL_Event> batch;
static size_t batch_pos;
static bool in_drain;
static int drains;
static int dry_drains;

extern "C" {
int __real_SDL_Flip(SDL_Surface *surface);
void __real_SDL_UpdateRects(SDL_Surface *surface, int n, SDL_Rect *rects);

Uint32 __wrap_SDL_GetTicks(void) {
    Uint32 now = harness_now;
    harness_now += harness_tick_step;
    return now;
}

void __wrap_SDL_Delay(Uint32 ms) {
    harness_now += ms;
    harness_slept += ms;
    harness_delays++;
}

int __wrap_SDL_PollEvent(SDL_Event *event) {
    if (!in_drain) {
        in_drain = true;
        batch.clear();
        batch_pos = 0;
        if (!script.empty()) {
            batch = script.front();
            script.pop_front();
        } else if (harness_dry_limit > 0 && ++dry_drains > harness_dry_limit) {
            batch.push_back(quit_event());
            harness_forced_quits++;
        }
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

int __wrap_SDL_Flip(SDL_Surface *surface) {
    harness_flips++;
    return __real_SDL_Flip(surface);
}

void __wrap_SDL_UpdateRects(SDL_Surface *surface, int n, SDL_Rect *r) {
    harness_updates++;
    harness_last_update.assign(r, r + n);
    __real_SDL_UpdateRects(surface, n, r);
}
}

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
    script.clear();
    batch.clear();
    batch_pos = 0;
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
    return script.size();
}

SDL_Surface *draw_aside(void (*draw)(void)) {
    SDL_Surface *real = screen;
    int flips = harness_flips;
    screen = SDL_ConvertSurface(real, real->format, SDL_SWSURFACE);
    draw();
    SDL_Surface *drawn = screen;
    screen = real;
    harness_flips = flips;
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
    atexit(stop);
}
