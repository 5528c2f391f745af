#include "pilot.h"

#include "events.h"
#include "platform.h"
#include "script.h"

#include <stdlib.h>

// Keys that both builds read alike, for a recording that serves both: the arrows, Return and
// Space, and keys that neither game loop takes.
static const SDLKey shared_left_keys[] = {SDLK_LEFT};
static const SDLKey shared_right_keys[] = {SDLK_RIGHT};
static const SDLKey shared_fire_keys[] = {SDLK_RETURN, SDLK_SPACE};
static const SDLKey shared_other_keys[] = {SDLK_F4, SDLK_a, SDLK_UP, SDLK_DOWN};

struct key_set {
    const SDLKey *keys;
    int count;
};
#define KEY_SET(keys)                                                                              \
    { keys, (int)(sizeof keys / sizeof keys[0]) }
static const key_set shared_keys[4] = {KEY_SET(shared_left_keys), KEY_SET(shared_right_keys),
                                       KEY_SET(shared_fire_keys), KEY_SET(shared_other_keys)};
enum { LEFT_KEYS, RIGHT_KEYS, FIRE_KEYS, OTHER_KEYS };

// Which set of the linked build's own a key is in, as its profile reads the key; the other
// keys are those its game loop ignores (the other build's among them), never one that leaves.
static int own_set(SDLKey key) {
    if (is_left_key(key))
        return LEFT_KEYS;
    if (is_right_key(key))
        return RIGHT_KEYS;
    if (is_fire_key(key))
        return FIRE_KEYS;
    SDL_Event e = key_down(key);
    return leave_asked(&e) == ASKS_NOTHING ? OTHER_KEYS : -1;
}

// One key of a set: the shared table's, or a key a script can name that the build puts there.
static SDLKey pick(pilot *p, int set) {
    if (p->shared_keys) {
        const key_set &keys = shared_keys[set];
        return keys.keys[p->rng.below(keys.count)];
    }
    SDLKey keys[64];
    int count = 0;
    for (int i = 0; i < SCRIPT_KEY_NAMES && count < 64; i++)
        if (own_set(script_key_names[i].key) == set)
            keys[count++] = script_key_names[i].key;
    return keys[p->rng.below(count)];
}

uint64_t xorshift::next(void) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ull;
}

int xorshift::below(int n) {
    return (int)((next() >> 33) % (uint64_t)n);
}

int xorshift::range(int lo, int hi) {
    return lo + below(hi - lo + 1);
}

bool xorshift::chance(int percent) {
    return below(100) < percent;
}

void xorshift_seed(xorshift *rng, uint64_t seed) {
    rng->state = seed != 0 ? seed : 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < 8; i++)
        rng->next();
}

// The board's lower end row for a tilt, as the tip-over check sees it.
static int board_low_end(int tilt) {
    int left = board_y_at(0, tilt), right = board_y_at(WIDTH - 1, tilt);
    return left > right ? left : right;
}

// The smallest tilt, either way, that sets off a detonator.
static int tip_tilt(void) {
    int limit = HEIGHT - img_h(IMG_DETONATOR);
    int t = 0;
    while (board_low_end(t) <= limit && board_low_end(-t) <= limit)
        t++;
    return t;
}

static int clamp(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

static void enter_mode(pilot *p, const loop_state *s, int mode, int frames) {
    p->mode = mode;
    p->mode_frames = frames;
    p->mode_counts[mode]++;
    p->use_keys = s != nullptr && p->rng.chance(50);
    p->side = p->rng.chance(50) ? 1 : -1;
    p->peak_tilt = 0;
    p->crash_target = -1;
    p->overshoot = 0;
    if (mode == PILOT_PLAY && p->rng.chance(25))
        p->overshoot = (p->rng.chance(50) ? 1 : -1) * p->rng.range(1, 13);
}

static void start_mode(pilot *p, const loop_state *s) {
    int roll = p->rng.below(100);
    if (roll < 60)
        enter_mode(p, s, PILOT_PLAY, p->rng.range(200, 2500));
    else if (roll < 73)
        enter_mode(p, s, PILOT_TIP, 1500);
    else if (roll < 86)
        enter_mode(p, s, PILOT_CRASH, 1500);
    else
        enter_mode(p, s, PILOT_NOISE, p->rng.range(10, 150));
}

void pilot_set_mode(pilot *p, int mode, int frames) {
    enter_mode(p, nullptr, mode, frames);
    p->overshoot = 0;
}

void pilot_start(pilot *p, uint64_t seed) {
    *p = pilot();
    xorshift_seed(&p->rng, seed);
}

static void release_moves(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch) {
    if (s == nullptr)
        return;
    if (s->left_held)
        batch.push_back(key_up(pick(p, LEFT_KEYS)));
    if (s->right_held)
        batch.push_back(key_up(pick(p, RIGHT_KEYS)));
}

static void steer_with_mouse(pilot *p, const loop_state *s, int target,
                             std::vector<SDL_Event> &batch) {
    release_moves(p, s, batch);
    bool seeking = s != nullptr && s->seek_active && s->seek_x == target;
    if (cannon_x != target && !seeking)
        batch.push_back(mouse_motion(clamp(target + CENTRE_X, 0, WIDTH - 1), p->rng.below(HEIGHT)));
}

// Holds a move key while the cannon could not coast to the target, releases it once it can.
static void steer_with_keys(pilot *p, const loop_state *s, int target,
                            std::vector<SDL_Event> &batch) {
    int d = target - cannon_x, v = s->cannon_speed;
    int want = 0;
    if (d > 0 && !(v >= 0 && v * (v + 1) >= d))
        want = 1;
    if (d < 0 && !(v <= 0 && v * (v - 1) >= -d))
        want = -1;
    if (want == 1 && !s->right_held)
        batch.push_back(key_down(pick(p, RIGHT_KEYS)));
    else if (want == -1 && !s->left_held)
        batch.push_back(key_down(pick(p, LEFT_KEYS)));
    else if (want == 0)
        release_moves(p, s, batch);
}

static void steer(pilot *p, const loop_state *s, int target, std::vector<SDL_Event> &batch) {
    if (p->use_keys && s != nullptr)
        steer_with_keys(p, s, target, batch);
    else
        steer_with_mouse(p, s, target, batch);
}

static void fire(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch) {
    if (s == nullptr || !s->shot_active)
        batch.push_back(key_down(pick(p, FIRE_KEYS)));
}

// The cannon column whose next tilt tick takes the board back toward level.
static int balance_column(void) {
    // The landed weights' share of the next tilt tick, as the game adds it: its tick with the
    // cannon at the centre, from a level board.
    int tilt = teeter, column = cannon_x;
    teeter = 0;
    cannon_x = 0;
    tilt_tick();
    int landed_turn = teeter;
    teeter = tilt;
    cannon_x = column;
    int wanted = -teeter / 3;
    int lim = cannon_limit();
    return clamp((wanted - landed_turn) * TURN_PER_TILT / CANNON_LOAD, -lim, lim);
}

static int weight_column(int i) {
    int lim = cannon_limit();
    return clamp(monsters[i].x + img_w(IMG_BADDIE1) / 2 - CENTRE_X, -lim, lim);
}

static void play(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch) {
    int lim = cannon_limit();
    if (p->overshoot != 0) {
        // Aim past a limit: the cannon may arrive there, and must be back the next frame.
        int target = p->overshoot > 0 ? lim + p->overshoot : -lim + p->overshoot;
        steer_with_mouse(p, s, target, batch);
        if (cannon_x == target || p->mode_frames % 200 == 0)
            p->overshoot = 0;
        return;
    }
    int home = balance_column();
    if (abs(teeter) > tip_tilt() / 2) {
        steer(p, s, home, batch);
        return;
    }
    // Falling weights first, the lowest first; else the hanging one nearest the balance.
    int best = -1, best_cost = 0;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type &m = monsters[i];
        if (!m.alive || m.landed)
            continue;
        int cost = abs(weight_column(i) - home) - (m.falling ? 1000 + m.y : 0);
        if (best < 0 || cost < best_cost) {
            best = i;
            best_cost = cost;
        }
    }
    if (best < 0) {
        steer(p, s, home, batch);
        return;
    }
    int target = weight_column(best);
    steer(p, s, target, batch);
    if (abs(cannon_x - target) <= img_w(IMG_BADDIE1) / 2 - 2)
        fire(p, s, batch);
}

// The lowest weight in the air, landed ones too unless only those still falling count.
static int lowest_falling(bool still_falling) {
    int t = -1;
    for (int i = 0; i < NUM_MONSTERS; i++)
        if (monsters[i].alive && monsters[i].falling && !(still_falling && monsters[i].landed) &&
            (t < 0 || monsters[i].y > monsters[t].y))
            t = i;
    return t;
}

static void hunt(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch) {
    int t = lowest_falling(true);
    if (t < 0)
        return;
    int target = weight_column(t);
    steer(p, s, target, batch);
    if (cannon_x == target)
        fire(p, s, batch);
}

// The column farthest from every falling weight, in steps of ten; the cannon stays where it
// is while none falls.
static void dodge(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch) {
    if (lowest_falling(true) < 0)
        return;
    int lim = cannon_limit(), best = 0, best_gap = -1;
    for (int x = -lim; x <= lim; x += 10) {
        int gap = WIDTH;
        for (int i = 0; i < NUM_MONSTERS; i++)
            if (monsters[i].alive && monsters[i].falling && !monsters[i].landed &&
                abs(weight_column(i) - x) < gap)
                gap = abs(weight_column(i) - x);
        if (gap > best_gap) {
            best = x;
            best_gap = gap;
        }
    }
    steer(p, s, best, batch);
}

static void crash(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch) {
    if (player_exploding > 0) {
        p->mode_frames = 0; // done: the cannon is down
        return;
    }
    int t = p->crash_target;
    if (t < 0 || !monsters[t].alive || !monsters[t].falling) {
        t = lowest_falling(false);
        p->crash_target = t;
    }
    steer(p, s, t >= 0 ? weight_column(t) : balance_column(), batch);
}

static void random_event(pilot *p, std::vector<SDL_Event> &batch) {
    switch (p->rng.below(9)) {
    case 0:
        batch.push_back(key_down(pick(p, LEFT_KEYS)));
        break;
    case 1:
        batch.push_back(key_down(pick(p, RIGHT_KEYS)));
        break;
    case 2:
        batch.push_back(key_up(p->rng.chance(50) ? pick(p, LEFT_KEYS) : pick(p, RIGHT_KEYS)));
        break;
    case 3:
        batch.push_back(key_down(pick(p, FIRE_KEYS)));
        break;
    case 4:
        batch.push_back(key_up(pick(p, FIRE_KEYS)));
        break;
    case 5: {
        // Shift held, as one key (one the scripts can name) where the keys are shared.
        int shift = p->shared_keys ? KMOD_LSHIFT : KMOD_SHIFT;
        batch.push_back(key_down(pick(p, OTHER_KEYS), p->rng.chance(50) ? shift : 0));
        break;
    }
    case 6:
        batch.push_back(key_up(pick(p, OTHER_KEYS)));
        break;
    case 7:
        batch.push_back(mouse_motion(p->rng.below(WIDTH), p->rng.below(HEIGHT)));
        break;
    default:
        batch.push_back(p->rng.chance(50) ? mouse_button_down(p->rng.range(1, 5))
                                          : mouse_button_up(p->rng.range(1, 5)));
        break;
    }
}

void pilot_frame_events(pilot *p, const loop_state *s, std::vector<SDL_Event> &batch) {
    if (p->mode == PILOT_TIP) {
        if (p->peak_tilt > tip_tilt() / 2 && teeter == 0)
            p->mode_frames = 0; // the board went over and was set up again
        if (abs(teeter) > p->peak_tilt)
            p->peak_tilt = abs(teeter);
    }
    if (p->mode_frames <= 0)
        start_mode(p, s);
    p->mode_frames--;
    switch (p->mode) {
    case PILOT_PLAY:
        play(p, s, batch);
        break;
    case PILOT_TIP:
        steer(p, s, p->side * cannon_limit(), batch);
        break;
    case PILOT_CRASH:
        crash(p, s, batch);
        break;
    case PILOT_HUNT:
        hunt(p, s, batch);
        break;
    case PILOT_DODGE:
        dodge(p, s, batch);
        break;
    default:
        for (int n = p->rng.below(4); n > 0; n--)
            random_event(p, batch);
        break;
    }
}

void pilot_tip_over_events(pilot *p, std::vector<SDL_Event> &batch) {
    if (p->rng.chance(30))
        for (int n = p->rng.range(1, 3); n > 0; n--)
            random_event(p, batch);
}
