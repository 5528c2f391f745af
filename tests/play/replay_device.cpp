// The replay of tests/play/replay/input.txt on a device program's own code: the device build's
// game and sound libraries, linked with this file's display (a fake clock and the script's
// events, SDL's dummy driver drawing) instead of the real one. It prints the checkpoint lines
// of replay_test.cpp (frame, play state and screen checksums, score, level) every 100 frames
// and at the end, for replay_device_test.py to compare with tests/play/replay/expected.txt.
// The device build has no C++ library, so this is C++ over the C library: what replay.cpp
// does with containers it does with fixed arrays, and the checksums are computed the same way.
//
//     replay_device SCRIPT      (from the repository root, where data/images/ lies)
#include "display.h"
#include "display_fake.h"
#include "events.h"
#include "fulcrum.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// --- the script -----------------------------------------------------------------------------

const int MAX_DRAINS = 4096;
const int MAX_EVENTS = 16384;

struct drain {
    int frame; // the frame_count at the drain
    int sub;   // 0 the frame's own drain, 1 and 2 a tip-over's
    int first; // its events: events[first] to events[first + count - 1]
    int count;
};

static drain drains[MAX_DRAINS]; // in the order of the file, which is the order of play
static int num_drains;
static SDL_Event events[MAX_EVENTS];
static int num_events;
static unsigned script_seed = 1;

static const struct {
    const char *name;
    SDLKey key;
} key_names[] = {
    {"left", SDLK_LEFT},   {"right", SDLK_RIGHT},   {"return", SDLK_RETURN},
    {"space", SDLK_SPACE}, {"escape", SDLK_ESCAPE}, {"f4", SDLK_F4},
};

// One word of a script line (replay.h gives the forms); 0 when it is none of them.
static int parse_event(const char *word, SDL_Event *e) {
    int x, y;
    char extra;
    if (strcmp(word, "quit") == 0) {
        *e = quit_event();
        return 1;
    }
    if (sscanf(word, "move:%d,%d%c", &x, &y, &extra) == 2) {
        *e = mouse_motion(x, y);
        return 1;
    }
    if (sscanf(word, "press:%d%c", &x, &extra) == 1 && x >= 1 && x <= 5) {
        *e = mouse_button_down(x);
        return 1;
    }
    if (sscanf(word, "release:%d%c", &x, &extra) == 1 && x >= 1 && x <= 5) {
        *e = mouse_button_up(x);
        return 1;
    }
    int down = strncmp(word, "down:", 5) == 0;
    if (!down && strncmp(word, "up:", 3) != 0)
        return 0;
    char name[16];
    snprintf(name, sizeof name, "%s", word + (down ? 5 : 3));
    int mod = KMOD_NONE;
    char *plus = strchr(name, '+');
    if (plus != NULL) {
        if (strcmp(plus, "+alt") != 0)
            return 0;
        *plus = '\0';
        mod = KMOD_LALT;
    }
    for (size_t i = 0; i < sizeof key_names / sizeof key_names[0]; i++) {
        if (strcmp(name, key_names[i].name) == 0) {
            *e = down ? key_down(key_names[i].key, mod) : key_up(key_names[i].key, mod);
            return 1;
        }
    }
    return 0;
}

static int read_script(const char *path) {
    FILE *f = fopen(path, "r");
    if (f == NULL) {
        fprintf(stderr, "replay_device: cannot open %s\n", path);
        return 0;
    }
    char line[1024];
    int number = 0;
    while (fgets(line, sizeof line, f) != NULL) {
        number++;
        char *word = strtok(line, " \t\r\n");
        if (word == NULL || word[0] == '#')
            continue;
        if (strcmp(word, "seed") == 0) {
            char *value = strtok(NULL, " \t\r\n");
            if (value == NULL || sscanf(value, "%u", &script_seed) != 1)
                goto bad;
            continue;
        }
        int frame = 0, sub = 0;
        char slash, extra;
        int n = sscanf(word, "%d%c%d%c", &frame, &slash, &sub, &extra);
        if (frame < 1 || !(n == 1 || (n == 3 && slash == '/' && sub >= 1 && sub <= 2)))
            goto bad;
        if (n == 1)
            sub = 0;
        if (num_drains == MAX_DRAINS)
            goto bad;
        drain *d = &drains[num_drains++];
        d->frame = frame;
        d->sub = sub;
        d->first = num_events;
        d->count = 0;
        while ((word = strtok(NULL, " \t\r\n")) != NULL) {
            if (num_events == MAX_EVENTS || !parse_event(word, &events[num_events]))
                goto bad;
            num_events++;
            d->count++;
        }
    }
    fclose(f);
    return 1;
bad:
    fprintf(stderr, "replay_device: %s:%d: not a script line\n", path, number);
    fclose(f);
    return 0;
}

// --- the display ----------------------------------------------------------------------------

// The shared fake display (display_fake.h) with one hook: its clock moves only by display_delay.
static const loop_state *playing; // the game being replayed, for its frame_count at a drain
static int drain_frame = -1, drain_sub;

static const drain *find_drain(int frame, int sub) {
    int lo = 0, hi = num_drains;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        const drain *d = &drains[mid];
        if (d->frame < frame || (d->frame == frame && d->sub < sub))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < num_drains && drains[lo].frame == frame && drains[lo].sub == sub)
        return &drains[lo];
    return NULL;
}

// As replay.cpp's drain hook: the batch of a drain is the script's line for the frame it
// happens in and its number within that frame.
static void on_drain(int) {
    if (playing == NULL)
        return;
    int frame = playing->frame_count;
    drain_sub = frame == drain_frame ? drain_sub + 1 : 0;
    drain_frame = frame;
    const drain *d = find_drain(frame, drain_sub);
    for (int i = 0; d != NULL && i < d->count; i++)
        fake_queue(&events[d->first + i]);
}

// --- the checksums, as replay.cpp makes them ------------------------------------------------

struct hasher {
    uint64_t h;
};

static void hash_bytes(hasher *h, const Uint8 *p, size_t n) {
    for (size_t i = 0; i < n; i++) {
        h->h ^= p[i];
        h->h *= 1099511628211ull;
    }
}

// A value as the eight bytes of a little-endian 64-bit integer, as replay.cpp hashes it on the
// little-endian machines it runs on.
static void hash_value(hasher *h, int64_t v) {
    Uint8 b[8];
    for (int i = 0; i < 8; i++)
        b[i] = (Uint8)((uint64_t)v >> (8 * i));
    hash_bytes(h, b, 8);
}

static void hash_values(hasher *h, const int *v, int n) {
    for (int i = 0; i < n; i++)
        hash_value(h, v[i]);
}

static void hash_start(hasher *h) {
    h->h = 14695981039346656037ull;
}

static uint64_t play_state_hash(const loop_state *s) {
    hasher h;
    hash_start(&h);
    int play[] = {score, level, teeter, cannon_x, player_exploding, wheel_frame};
    hash_values(&h, play, 6);
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type *m = &monsters[i];
        int v[] = {m->alive, m->falling, m->x, m->y, m->landed};
        hash_values(&h, v, 5);
    }
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        const explosion_type *e = &explosion[i];
        hash_value(&h, e->life);
        if (e->life != 0) {
            int v[] = {e->kind, e->x, e->y, e->vx, e->vy};
            hash_values(&h, v, 5);
        }
    }
    int loop[] = {s->frame_count,  s->done,        s->quit,        s->fire_requested,
                  s->left_held,    s->right_held,  s->seek_active, s->seek_x,
                  s->cannon_speed, s->shot_active, s->shot_x,      s->shot_y};
    hash_values(&h, loop, 12);
    int background[] = {bkgd_r, bkgd_g, bkgd_b};
    hash_values(&h, background, 3);
    return h.h;
}

static uint64_t screen_hash(void) {
    hasher h;
    hash_start(&h);
    if (SDL_MUSTLOCK(screen))
        SDL_LockSurface(screen);
    for (int y = 0; y < screen->h; y++)
        hash_bytes(&h, (const Uint8 *)screen->pixels + y * screen->pitch,
                   screen->w * screen->format->BytesPerPixel);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    return h.h;
}

static uint64_t pictures_hash(void) {
    hasher h;
    hash_start(&h);
    for (int i = 0; i < NUM_IMAGES; i++) {
        char path[256];
        snprintf(path, sizeof path, "data/images/%s", image_names[i]);
        static Uint8 bytes[1 << 20];
        size_t n = 0;
        FILE *f = fopen(path, "rb");
        if (f != NULL) {
            n = fread(bytes, 1, sizeof bytes, f);
            fclose(f);
        }
        hash_value(&h, (int64_t)n);
        hash_bytes(&h, bytes, n);
    }
    return h.h;
}

static void checkpoint(const loop_state *s) {
    printf("%d %016llx %016llx score=%d level=%d\n", s->frame_count,
           (unsigned long long)play_state_hash(s), (unsigned long long)screen_hash(), score, level);
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: replay_device SCRIPT\n");
        return 2;
    }
    if (!read_script(argv[1]) || num_drains == 0)
        return 1;
    if (!setup()) {
        fprintf(stderr, "replay_device: the game's start-up failed\n");
        return 1;
    }
    // The screens can be compared where the pictures and the depth are those of the record.
    printf("screens %dbpp pictures %016llx\n", screen->format->BitsPerPixel,
           (unsigned long long)pictures_hash());

    int last_frame = drains[num_drains - 1].frame;
    loop_state s;
    fake_hooks.drain = on_drain;
    fake_now = 0;
    srand(script_seed);
    start_game(&s);
    playing = &s;
    int frames = 0;
    while (!s.done && frames < last_frame + 1000) {
        game_frame(&s);
        frames++;
        if (s.frame_count % 100 == 0 || s.done)
            checkpoint(&s);
    }
    playing = NULL;
    printf("frames %d\n", frames);
    finish();
    return 0;
}
