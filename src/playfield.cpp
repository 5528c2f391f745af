// The playfield: score, level, tilt, cannon and weights, and the board's geometry.
#include "fulcrum.h"

// A tilt of 80 sinks the board one row over a panel's width.
static const int TILT_PER_PANEL_ROW = 80;

int score;
int level;
int teeter;
int cannon_x;
int player_exploding;
int wheel_frame;
monster_type monsters[NUM_MONSTERS];
explosion_type explosion[NUM_EXPLOSIONS];

int board_y_at(int x, int tilt) {
    int pivot_row = HEIGHT - img_h(IMG_TNT) - img_h(IMG_AXIS) - img_h(IMG_PANEL);
    // Two truncating divisions: a wider panel gives a flatter board for the same tilt.
    return pivot_row + ((x - CENTRE_X) * tilt / img_w(IMG_PANEL)) / TILT_PER_PANEL_ROW;
}

int board_y(int x) {
    return board_y_at(x, teeter);
}

int cannon_left(int cx) {
    return cx + CENTRE_X - img_w(IMG_CANNON) / 2;
}

int cannon_limit(void) {
    return CENTRE_X - img_w(IMG_WHEEL1) - img_w(IMG_CANNON) / 2;
}

void add_tilt(int pos, int weight) {
    teeter += pos * weight / TURN_PER_TILT;
}

void reset_monsters(int clear_landed) {
    for (int i = 0; i < NUM_MONSTERS; i++) {
        monster_type *m = &monsters[i];
        m->alive = 1;
        m->falling = 0;
        m->y = img_h(IMG_LETTERS);
        if (clear_landed == 1)
            m->landed = 0;
        // Two interleaved rows: weight 9 + k mirrors weight k about the centre.
        m->x = i < 9 ? 54 + 24 * i : WIDTH + 138 - 24 * i;
    }
}
