// The rules of play: the board's tilt, releasing and landing weights, hits and levels.
#include "fulcrum.h"
#include "sound.h"

#include <stdlib.h>

static const int WEIGHT_LOAD = 10;         // a landed weight's
static const int LEVELS_PER_FALL_STEP = 3; // the fall quickens by a row a frame every 3 levels
static const int CHIPS_PER_HIT = 10;       // particles of a weight a ball destroys

void tilt_tick(void) {
    add_tilt(cannon_x, CANNON_LOAD);
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type *m = &monsters[i];
        if (m->alive != 0 && m->landed != 0)
            add_tilt(m->x + img_w(IMG_BADDIE1) / 2 - CENTRE_X, WEIGHT_LOAD);
    }
}

void release_tick(void) {
    // One draw per tick, no second try.
    monster_type *m = &monsters[rand() % NUM_MONSTERS];
    if (m->alive == 1 && m->landed == 0 && m->falling == 0)
        m->falling = 1;
}

// Inclusive boxes: edges that only touch overlap.
static int overlap(int ax, int aw, int ay, int ah, int bx, int bw, int by, int bh) {
    return ax <= bx + bw && bx <= ax + aw && ay <= by + bh && by <= ay + ah;
}

void weights_pass(loop_state *s, int *landed_count, int *unlanded_count) {
    int w = img_w(IMG_BADDIE1), h = img_h(IMG_BADDIE1);
    // The ball after its flight; neither box moves during the pass.
    SDL_Rect ball = shot_rect(s);
    // Only the band of the wheels counts: a weight must reach the board to crush the cannon.
    int wheel_w = img_w(IMG_WHEEL1), wheel_h = img_h(IMG_WHEEL1);
    int cl = cannon_left(cannon_x);
    int band_x = cl - wheel_w, band_w = img_w(IMG_CANNON) + 2 * wheel_w;
    int band_y = board_y(cl) - wheel_h;
    *landed_count = 0;
    *unlanded_count = 0;
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monster_type *m = &monsters[i];
        if (m->alive != 1)
            continue;
        if (m->landed) {
            (*landed_count)++;
            continue;
        }
        (*unlanded_count)++;

        if (m->falling) {
            m->y += level / LEVELS_PER_FALL_STEP + 1;
            if (m->y >= board_y(m->x)) {
                m->falling = 0;
                m->landed = 1;
                sound_play(SOUND_LAND);
            }
        }

        if (s->shot_active && overlap(ball.x, ball.w, ball.y, ball.h, m->x, w, m->y, h)) {
            m->alive = 0;
            s->shot_active = 0;
            for (int k = 0; k < CHIPS_PER_HIT; k++)
                add_explosion(m->x, m->y, m->x + w, m->y + h, EXPLOSION_MONSTER);
            score += level;
            sound_play(SOUND_HIT);
        }

        if (overlap(band_x, band_w, band_y, wheel_h, m->x, w, m->y, h))
            explode_cannon(cannon_x);
    }
}

void level_check(int landed_count, int unlanded_count) {
    if (landed_count != NUM_MONSTERS && unlanded_count != 0)
        return;
    if (level < MAX_LEVEL)
        level++;
    set_level_background();
    reset_monsters(landed_count == NUM_MONSTERS ? 1 : 0);
    sound_play(SOUND_LEVEL);
}
