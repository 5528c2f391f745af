/*
 * Starts a game for each test, drives it and turns its globals into values the tests can check.
 * SetUp leaves a started game in s; frame queues one frame's events and then runs it. Boxes are in
 * screen columns, while cannon_x and shot_x count from column 160.
 */
#include "play_support.h"

#include <stdlib.h>

#if FF_PROFILE_EZX
const std::vector<SDLKey> left_keys = {SDLK_LEFT, SDLK_PLUS};
const std::vector<SDLKey> right_keys = {SDLK_RIGHT, SDLK_MINUS};
const std::vector<SDLKey> fire_keys = {SDLK_RETURN, SDLK_SPACE};
const std::vector<SDLKey> foreign_keys = {SDLK_TAB, SDLK_BACKSPACE, SDLK_LCTRL, SDLK_LALT};
#else
const std::vector<SDLKey> left_keys = {SDLK_LEFT, SDLK_TAB};
const std::vector<SDLKey> right_keys = {SDLK_RIGHT, SDLK_BACKSPACE};
const std::vector<SDLKey> fire_keys = {SDLK_RETURN, SDLK_SPACE, SDLK_LCTRL, SDLK_LALT};
const std::vector<SDLKey> foreign_keys = {SDLK_PLUS, SDLK_MINUS};
#endif

void PlayTest::SetUp() {
    harness_start();
    harness_reset();
    srand(1);
    start_game(&s);
}

void PlayTest::frame(const std::vector<SDL_Event> &events) {
    if (hold_level)
        teeter = 0;
    harness_script(events);
    game_frame(&s);
}

void PlayTest::frames(int n) {
    for (int i = 0; i < n; i++)
        frame();
}

void quiet_weights(void) {
    for (int i = 0; i < NUM_MONSTERS; i++)
        monsters[i].alive = 0;
    monsters[0].alive = 1;
    monsters[0].falling = 1;
    monsters[0].landed = 0;
    monsters[0].y = -1000000;
}

box ball_box(const loop_state *s) {
    return {s->shot_x - images[IMG_BULLET]->w / 2 + 160, images[IMG_BULLET]->w, s->shot_y,
            images[IMG_BULLET]->h};
}

box weight_box(int i) {
    return {monsters[i].x, images[IMG_BADDIE1]->w, monsters[i].y, images[IMG_BADDIE1]->h};
}

// The board's height is taken once, at the cannon's left edge, and serves the whole band, which
// reaches one wheel width past the cannon on both sides.
box cannon_band(void) {
    int cl = cannon_x - images[IMG_CANNON]->w / 2 + 160;
    int b = board_y(cl);
    int ww = images[IMG_WHEEL1]->w, wh = images[IMG_WHEEL1]->h;
    return {cl - ww, images[IMG_CANNON]->w + 2 * ww, b - wh, wh};
}

// Undoes ball_box with the same rounded-down half width, so odd widths come back exactly: for a
// ball 5 wide, left 100 gives -58, and -58 - 2 + 160 is 100.
int shot_x_for_left(int left) {
    return left - 160 + images[IMG_BULLET]->w / 2;
}

int count_particles(int kind) {
    int n = 0;
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        if (explosion[i].life != 0 && explosion[i].kind == kind)
            n++;
    return n;
}

int count_weights(bool (*pred)(const monster_type &m)) {
    int n = 0;
    for (int i = 0; i < NUM_MONSTERS; i++)
        if (pred(monsters[i]))
            n++;
    return n;
}

bool is_hanging(const monster_type &m) {
    return m.alive == 1 && m.falling == 0 && m.landed == 0;
}
bool is_falling(const monster_type &m) {
    return m.alive == 1 && m.falling == 1 && m.landed == 0;
}
// falling is not looked at here; the other two need landed to be 0, so no weight passes two of
// these tests.
bool is_landed(const monster_type &m) {
    return m.alive == 1 && m.landed == 1;
}
