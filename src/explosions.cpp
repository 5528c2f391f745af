// Debris: a fixed pool of particles that fly, fall and bounce on the board.
#include "fulcrum.h"
#include "sound.h"

#include <stdlib.h>

void add_explosion(int x1, int y1, int x2, int y2, int kind) {
    int i = 0;
    while (i < NUM_EXPLOSIONS && explosion[i].life != 0)
        i++;
    if (i == NUM_EXPLOSIONS)
        return; // a full pool drops the particle
    explosion_type *e = &explosion[i];
    // The cannon's debris flies as long as the cannon is down.
    e->life = kind == EXPLOSION_MONSTER ? MONSTER_DEBRIS_LIFE : CANNON_DOWN_FRAMES;
    e->kind = kind;
    // Four draws in this order: the replay depends on it.
    e->x = x1 + rand() % (x2 - x1);
    e->y = y1 + rand() % (y2 - y1);
    e->vx = rand() % 9 - 4;
    e->vy = rand() % 15 - 10;
}

void explode_cannon(int cx) {
    int x1 = cannon_left(cx) - img_w(IMG_WHEEL1);
    int x2 = x1 + img_w(IMG_CANNON) + 2 * img_w(IMG_WHEEL1);
    int y1 = board_y(cx + CENTRE_X);
    int y2 = y1 + img_h(IMG_WHEEL1) + img_h(IMG_CANNON) / 2;
    // Even slots are taken over one at a time, each just before an addition.
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        if (i % 2 == 0)
            explosion[i].life = 0;
        add_explosion(x1, y1, x2, y2, EXPLOSION_CANNON);
    }
    player_exploding = CANNON_DOWN_FRAMES;
    sound_play(SOUND_CRUSH);
}

void move_explosions(int frame_count) {
    int gravity = frame_count % 3 == 0;
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        explosion_type *e = &explosion[i];
        if (e->life == 0)
            continue;
        e->life--;
        e->x += e->vx;
        e->y += e->vy;
        if (gravity)
            e->vy++;
        int board = board_y(e->x);
        if (e->y >= board) {
            e->y = board;
            e->vy = -e->vy;
        }
    }
}
