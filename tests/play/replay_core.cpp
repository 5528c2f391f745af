/*
 * Keeps an input script as two flat arrays, each drain naming a run of events, and converts it
 * from and to text. Reading a file and adding single events both go through drain_at, which only
 * appends, so the drains stay sorted by frame and then sub, as the search in replay_find requires.
 * A replay gets the sub to search for from the counter. The rest folds the game's globals, the
 * loop state, the screen and the picture files into 64-bit checksums, and checkpoint_text puts two
 * of them on a line that can be compared between runs.
 */
#include "replay_core.h"

#include "script.h"

#include <stdio.h>
#include <string.h>

void replay_clear(replay_script *s) {
    // A script without a seed line keeps this 1, which is also what rand() starts from when
    // srand() was never called.
    s->seed = 1;
    s->num_drains = 0;
    s->num_events = 0;
}

// The drain for a frame at the end of the script: the last one, or a new one after it.
static replay_drain *drain_at(replay_script *s, int frame, int sub) {
    replay_drain *last = s->num_drains > 0 ? &s->drains[s->num_drains - 1] : NULL;
    if (last != NULL && last->frame == frame && last->sub == sub)
        return last;
    // Refusing an earlier position keeps the array sorted. After 5/2, a request for 5/1 or 4/0
    // gets NULL.
    if (last != NULL && (last->frame > frame || (last->frame == frame && last->sub > sub)))
        return NULL;
    if (s->num_drains == REPLAY_DRAINS)
        return NULL;
    replay_drain *d = &s->drains[s->num_drains++];
    d->frame = frame;
    d->sub = sub;
    // Only the last drain can still grow, so its events stay contiguous from here.
    d->first = s->num_events;
    d->count = 0;
    return d;
}

int replay_add(replay_script *s, int frame, int sub, const SDL_Event *e) {
    replay_drain *d = drain_at(s, frame, sub);
    if (d == NULL || s->num_events == REPLAY_EVENTS)
        return 0;
    s->events[s->num_events++] = *e;
    d->count++;
    return 1;
}

int replay_read(replay_script *s, const char *path, char *error, int size) {
    replay_clear(s);
    script_reader r;
    if (!script_open(&r, path, SCRIPT_TAKES(SCRIPT_SEED) | SCRIPT_TAKES(SCRIPT_AT))) {
        snprintf(error, size, "%s", r.error);
        return 0;
    }
    static script_line line;
    int got;
    while ((got = script_next(&r, &line)) == 1) {
        if (line.command == SCRIPT_SEED) {
            s->seed = line.seed;
            continue;
        }
        // Taking the drain before its events keeps the two errors apart: once this succeeds,
        // replay_add below can fail only because the events are full.
        if (drain_at(s, line.frame, line.sub) == NULL) {
            snprintf(r.error, sizeof r.error,
                     "%s:%d: at %d/%d comes after a later drain or "
                     "past %d drains",
                     path, line.number, line.frame, line.sub, REPLAY_DRAINS);
            // The same value as a failed script_next, so both kinds of error leave through the
            // copy of r.error after the loop.
            got = -1;
            break;
        }
        for (int i = 0; i < line.num_events; i++) {
            if (!replay_add(s, line.frame, line.sub, &line.events[i])) {
                snprintf(r.error, sizeof r.error, "%s:%d: more than %d events", path, line.number,
                         REPLAY_EVENTS);
                got = -1;
                break;
            }
        }
        if (got < 0)
            break;
    }
    script_close(&r);
    if (got < 0)
        snprintf(error, size, "%s", r.error);
    // Zero from script_next is the normal end. On failure the script keeps whatever was read
    // before the bad line.
    return got == 0;
}

int replay_write(const replay_script *s, const char *path, const char *const *comments,
                 int num_comments) {
    FILE *f = fopen(path, "w");
    if (f == NULL)
        return 0;
    int ok = 1;
    for (int i = 0; i < num_comments; i++)
        fprintf(f, "# %s\n", comments[i]);
    fprintf(f, "seed %u\n", s->seed);
    for (int i = 0; i < s->num_drains; i++) {
        const replay_drain *d = &s->drains[i];
        if (d->count == 0)
            continue;
        // With sub 0 the shorter format ignores the extra argument: 3 and 0 give "at 3", 3 and 1
        // give "at 3/1".
        fprintf(f, d->sub ? "at %d/%d" : "at %d", d->frame, d->sub);
        for (int k = 0; k < d->count; k++) {
            char word[64];
            ok = ok && script_event_word(&s->events[d->first + k], word, sizeof word);
            fprintf(f, " %s", word);
        }
        fprintf(f, "\n");
    }
    // fclose comes first so that the file is closed even when a word failed; its result also
    // reports buffered output that could not be written.
    return fclose(f) == 0 && ok;
}

const replay_drain *replay_find(const replay_script *s, int frame, int sub) {
    // Finds the first drain not before the wanted one. With 3/0, 3/1 and 9/0, a search for 3/2
    // moves lo to 2, stops at 9/0 and returns NULL.
    int lo = 0, hi = s->num_drains;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        const replay_drain *d = &s->drains[mid];
        if (d->frame < frame || (d->frame == frame && d->sub < sub))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < s->num_drains && s->drains[lo].frame == frame && s->drains[lo].sub == sub)
        return &s->drains[lo];
    return NULL;
}

int replay_last_frame(const replay_script *s) {
    return s->num_drains > 0 ? s->drains[s->num_drains - 1].frame : 0;
}

void replay_counter_start(replay_counter *c) {
    // No frame_count equals -1 at the start of a game, so the first drain counts as 0.
    c->frame = -1;
    c->sub = 0;
}

int replay_count_drain(replay_counter *c, int frame) {
    // Compares with the previous frame before it is overwritten: calls with 5, 5, 5, 6 return 0,
    // 1, 2, 0.
    c->sub = frame == c->frame ? c->sub + 1 : 0;
    c->frame = frame;
    return c->sub;
}

// --- the checksums: FNV-1a over the values, one at a time, so padding never enters ---------

struct hasher {
    uint64_t h;
};

static void hash_start(hasher *h) {
    h->h = 14695981039346656037ull;
}

static void hash_bytes(hasher *h, const Uint8 *p, size_t n) {
    for (size_t i = 0; i < n; i++) {
        // FNV-1a does the xor before the multiplication, which wraps modulo 2^64.
        h->h ^= p[i];
        h->h *= 1099511628211ull;
    }
}

// A value as the eight bytes of a little-endian 64-bit integer on every machine.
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

uint64_t play_state_hash(const loop_state *s) {
    hasher h;
    hash_start(&h);
    // Order and number of values are part of the checksum, so any change here alters every
    // recorded one. The count passed below must match the array.
    int play[] = {score, level, teeter, cannon_x, player_exploding, wheel_frame};
    hash_values(&h, play, 6);
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type *m = &monsters[i];
        int v[] = {m->alive, m->falling, m->x, m->y, m->landed};
        hash_values(&h, v, 5);
    }
    // A free slot keeps the fields of its last particle, which no longer matter.
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        const explosion_type *e = &explosion[i];
        // Hashed for free slots too, so a particle's slot matters as well as its fields.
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

uint64_t screen_hash(void) {
    hasher h;
    hash_start(&h);
    if (SDL_MUSTLOCK(screen))
        SDL_LockSurface(screen);
    // Goes row by row because pitch may exceed the visible width, and those spare bytes are not
    // picture.
    for (int y = 0; y < screen->h; y++)
        hash_bytes(&h, (const Uint8 *)screen->pixels + y * screen->pitch,
                   screen->w * screen->format->BytesPerPixel);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    return h.h;
}

// The picture files as they lie on disk; the loaded surfaces are no good for this, since
// run-length encoding rewrites the colour of their transparent pixels.
uint64_t pictures_hash(void) {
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
        // The length marks where each file ends, so bytes moved from one file to the next change
        // the result. A file that cannot be opened counts as length 0.
        hash_value(&h, (int64_t)n);
        hash_bytes(&h, bytes, n);
    }
    return h.h;
}

void checkpoint_text(const loop_state *s, char *line, int size) {
    // Zero padding keeps each checksum at 16 digits, the width replay_test.cpp reads back.
    snprintf(line, size, "%d %016llx %016llx score=%d level=%d", s->frame_count,
             (unsigned long long)play_state_hash(s), (unsigned long long)screen_hash(), score,
             level);
}
