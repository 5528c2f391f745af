/*
 * Sits on the fake display's hooks and turns them into a script going in and a record coming out.
 * Each drain takes the next scripted batch, lets the test alter it, and queues it in the fake.
 * Start-up calls become text entries that a test may refuse, while flips and updates are counted.
 * harness_reset clears script, records and test callbacks together, but leaves the started game
 * running.
 */
#include "harness.h"
#include "display.h"
#include "display_fake.h"

#include <deque>
#include <stdio.h>
#include <stdlib.h>

// These references share the fake's own variables, so a write through either name is seen by both.
Uint32 &harness_now = fake_now;
Uint32 &harness_slept = fake_slept;
int &harness_delays = fake_delays;
Uint32 &harness_tick_step = fake_tick_step;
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
// Adds up every drain that found the script empty; scripting more batches does not set it back,
// only harness_reset does.
static int dry_drains;

// Asks the test whether the call just logged is to fail.
static bool refused(void) {
    // Reads the newest entry, so the call must be logged before this is asked.
    return harness_refuse && harness_refuse(harness_calls.back());
}

bool harness_log(const std::string &call) {
    harness_calls.push_back(call);
    return refused();
}

// The shared fake's hooks as the tests see them: the start-up calls logged (and refused where
// a test asks), the script's batches handed out, what is shown counted.
static int on_init(void) {
    return harness_log("init");
}

static void on_caption(const char *title, const char *icon) {
    // Logged without asking harness_refuse, as the caption call has no result through which to
    // fail.
    harness_calls.push_back(std::string("caption(") + title + "|" + icon + ")");
}

static int on_mode(int width, int height, int bpp, Uint32 flags) {
    std::string m =
        "mode(" + std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bpp);
    if (flags & SDL_FULLSCREEN)
        m += " full screen";
    if (flags & SDL_ANYFORMAT)
        m += " any format";
    // Any other flag still alters the entry, so a comparison with the expected text notices it.
    if (flags & ~(Uint32)(SDL_FULLSCREEN | SDL_ANYFORMAT))
        m += " and more";
    return harness_log(m + ")");
}

static int on_format(SDL_Surface *) {
    return harness_log("format");
}

static void on_drain(int drain) {
    std::vector<SDL_Event> batch;
    if (!script.empty()) {
        batch = script.front();
        script.pop_front();
    } else if (harness_dry_limit > 0 && ++dry_drains > harness_dry_limit) {
        // With a limit of 3, three drains past the script come up empty and the fourth brings the
        // quit. A limit of 0 or less turns this off.
        batch.push_back(quit_event());
        harness_forced_quits++;
    }
    // Runs after the forced quit is added, so the test can see or remove that too.
    if (harness_on_drain)
        harness_on_drain(drain, batch);
    for (const SDL_Event &e : batch)
        fake_queue(&e);
}

static void on_show(SDL_Surface *surface, int n, SDL_Rect *r) {
    if (r == NULL) {
        harness_flips++;
    } else {
        harness_updates++;
        harness_last_update.assign(r, r + n);
    }
    if (harness_on_show)
        harness_on_show(surface, n, r);
}

static void on_shutdown(void) {
    harness_calls.push_back("shutdown");
}

// Leaves the fake's other hooks alone; a test that wants one must set it after harness_reset,
// which clears them all.
static void hook_up(void) {
    fake_hooks.init = on_init;
    fake_hooks.caption = on_caption;
    fake_hooks.mode = on_mode;
    fake_hooks.format = on_format;
    fake_hooks.drain = on_drain;
    fake_hooks.show = on_show;
    fake_hooks.shutdown = on_shutdown;
}

// Hooked up before any test runs, so that a program that never resets still logs and counts.
static const bool hooked = (hook_up(), true);

void harness_reset(void) {
    // Must come before hook_up, since it nulls every hook.
    fake_reset();
    hook_up();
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
    dry_drains = 0;
}

void harness_script(const std::vector<SDL_Event> &events) {
    script.push_back(events);
}

// An empty batch still uses up one drain, and does not count toward the dry limit.
void harness_idle(int n) {
    for (int i = 0; i < n; i++)
        script.emplace_back();
}

int harness_drains(void) {
    return fake_drains;
}
size_t harness_pending(void) {
    return script.size();
}

// The drawer takes no target, so the global screen is pointed at a copy while it runs. The caller
// owns the returned surface and must free it.
SDL_Surface *draw_aside(void (*draw)(void)) {
    SDL_Surface *real = screen;
    int flips = harness_flips;
    std::function<void(SDL_Surface *, int, const SDL_Rect *)> on_show;
    // Swapping with an empty function silences the callback and keeps it for the swap back.
    on_show.swap(harness_on_show);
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
    // A read error ends the loop like the end of the file, returning the bytes read so far.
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
    // Registered only after setup() succeeds, so a failed start never runs finish(). Handlers
    // registered once the globals are built run before those are destroyed, so harness_calls can
    // still take the shutdown entry.
    atexit(stop);
}
