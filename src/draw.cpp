// Scene drawing: the level's background and the playfield's elements.
// Each drawer paints (visible 1) or erases (visible 0) its rectangles and records them.
#include "display.h"
#include "fulcrum.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const Uint8 bkgd_colors[10][3] = {
    {0, 0, 0},     {0, 64, 64}, {0, 64, 128},  {89, 67, 67}, {90, 100, 90},
    {142, 11, 11}, {85, 84, 6}, {34, 33, 134}, {84, 84, 21}, {126, 22, 27},
};

// Blit (source rectangle or whole picture) or erase, then record. The rectangle SDL
// clipped after a blit is what gets recorded; erase works on its own copy.
static void paint(Uint8 visible, int image, SDL_Rect *src, SDL_Rect r) {
    if (visible)
        SDL_BlitSurface(images[image], src, screen, &r);
    else
        erase(r);
    add_rect(r);
}

static void blit_at(int image, int x, int y) {
    SDL_Rect r = make_rect(x, y, 0, 0);
    SDL_BlitSurface(images[image], NULL, screen, &r);
}

void draw_background(void) {
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, bkgd_r, bkgd_g, bkgd_b));
    blit_at(IMG_FUSE, CENTRE_X - img_w(IMG_FUSE) / 2, HEIGHT - img_h(IMG_FUSE));
    blit_at(IMG_TNT, CENTRE_X - img_w(IMG_TNT) / 2, HEIGHT - img_h(IMG_TNT));
    blit_at(IMG_AXIS, CENTRE_X - img_w(IMG_AXIS) / 2, HEIGHT - img_h(IMG_TNT) - img_h(IMG_AXIS));
}

void set_background(Uint8 r, Uint8 g, Uint8 b) {
    bkgd_r = r;
    bkgd_g = g;
    bkgd_b = b;
    draw_background();
    display_flip(screen);
    num_rects = 0;
}

void set_level_background(void) {
    const Uint8 *c = bkgd_colors[(level - 1) / 2];
    set_background(c[0], c[1], c[2]);
}

void draw_board(Uint8 visible) {
    int w = img_w(IMG_PANEL);
    for (int x = 0; x < WIDTH; x += w)
        paint(visible, IMG_PANEL, NULL, make_rect(x, board_y(x), w, img_h(IMG_PANEL)));
}

void draw_monsters(Uint8 visible) {
    for (int i = 0; i < NUM_MONSTERS; i++) {
        const monster_type *m = &monsters[i];
        if (m->alive == 0)
            continue;
        int row = m->landed ? board_y(m->x) : m->y;
        paint(visible, IMG_BADDIE1, NULL,
              make_rect(m->x, row, img_w(IMG_BADDIE1), img_h(IMG_BADDIE1)));
    }
}

void draw_explosions(Uint8 visible) {
    // Sparks take their colours modulo the frames left of the cannon's destruction,
    // which is never 0 while a spark lives; guard it all the same.
    int range = player_exploding > 0 ? player_exploding : 1;
    for (int i = 0; i < NUM_EXPLOSIONS; i++) {
        const explosion_type *e = &explosion[i];
        if (e->life == 0)
            continue;
        if (e->kind == EXPLOSION_CANNON) {
            SDL_Rect r = make_rect(e->x, e->y, 3, 3);
            if (visible) {
                int red = rand() % range;
                int green = 64 + rand() % range;
                int blue = 128 + rand() % range;
                SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, red, green, blue));
            } else {
                erase(r);
            }
            add_rect(r);
        } else {
            // A chip of the shot weight; both passes draw the corner so rand() stays in step.
            int sx = rand() % (img_w(IMG_BADDIE1) - DEBRIS_CHIP + 1);
            int sy = rand() % (img_h(IMG_BADDIE1) - DEBRIS_CHIP + 1);
            SDL_Rect src = make_rect(sx, sy, DEBRIS_CHIP, DEBRIS_CHIP);
            paint(visible, IMG_BADDIE1, &src, make_rect(e->x, e->y, DEBRIS_CHIP, DEBRIS_CHIP));
        }
    }
}

void draw_cannon(Uint8 visible) {
    int cx = cannon_left(cannon_x);
    int wheel_w = img_w(IMG_WHEEL1), wheel_h = img_h(IMG_WHEEL1);
    paint(visible, IMG_CANNON, NULL,
          make_rect(cx, board_y(cx) - wheel_h - img_h(IMG_CANNON) / 2, img_w(IMG_CANNON),
                    img_h(IMG_CANNON)));

    wheel_frame = ((cannon_x + CENTRE_X) / 4) % 3;

    int wx = cx - wheel_w;
    paint(visible, IMG_WHEEL1 + wheel_frame, NULL,
          make_rect(wx, board_y(wx) - wheel_h, wheel_w, img_h(IMG_WHEEL2)));
    wx = cx + img_w(IMG_CANNON);
    paint(visible, IMG_WHEEL1 + (wheel_frame + 1) % 3, NULL,
          make_rect(wx, board_y(wx) - wheel_h, wheel_w, img_h(IMG_WHEEL2)));
}

// The plunger rests on its detonator until the board's underside pushes it down.
static void draw_plunger(Uint8 visible, int px, int detonator_x) {
    int pushed = board_y(px) + img_h(IMG_PANEL);
    int resting = HEIGHT - img_h(IMG_DETONATOR) - img_h(IMG_PLUNGER);
    int py = pushed > resting ? pushed : resting;
    paint(visible, IMG_PLUNGER, NULL, make_rect(px, py, img_w(IMG_PLUNGER), img_h(IMG_PLUNGER)));
    if (visible)
        paint(1, IMG_DETONATOR, NULL,
              make_rect(detonator_x, HEIGHT - img_h(IMG_DETONATOR), img_w(IMG_DETONATOR),
                        img_h(IMG_DETONATOR)));
}

void draw_plunger_left(Uint8 visible) {
    draw_plunger(visible, img_w(IMG_DETONATOR) / 2 - img_w(IMG_PLUNGER) / 2, 0);
}

void draw_plunger_right(Uint8 visible) {
    draw_plunger(visible, WIDTH - img_w(IMG_DETONATOR) / 2 - img_w(IMG_PLUNGER) / 2,
                 WIDTH - img_w(IMG_DETONATOR));
}

void draw_score(Uint8 visible) {
    char text[32];
    snprintf(text, sizeof text, "SCORE %05d  LEVEL %2d", score, level);
    int gw = img_w(IMG_LETTERS) / FONT_LETTERS;
    SDL_Rect r = make_rect(0, 0, gw * (int)strlen(text) + 2, img_h(IMG_LETTERS) + 2);
    if (visible) {
        draw_text(1, 1, text, 1); // the yellow shadow, one pixel down and right
        draw_text(0, 0, text, 0);
    } else {
        erase(r);
    }
    add_rect(r);
}
