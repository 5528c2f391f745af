// The game loop: input, the cannon and its ball, the play rules, and the two drawing passes.
#include "display.h"
#include "fulcrum.h"
#include "platform.h"
#include "sound.h"

#include <string.h>

// Runs a game frame by frame over the global playfield and one loop_state that holds the controls
// and the ball. Each frame first erases everything where the last one drew it, then reads input,
// applies the rules and draws again, so nothing may move before the erase pass is through. Both
// passes add to the same rectangle list, which is shown in one go. While the cannon is down the
// rules stand still, but events are still read and debris still flies.
static const int BALL_SPEED = 12;       // rows a frame
static const int MAX_CANNON_SPEED = 12; // columns a frame either way
static const int FIRST_MOUSE_FRAME = 3; // mouse motion in the frames before this is ignored

SDL_Rect shot_rect(const loop_state *s) {
    return make_rect(s->shot_x - img_w(IMG_BULLET) / 2 + CENTRE_X, s->shot_y, img_w(IMG_BULLET),
                     img_h(IMG_BULLET));
}

void reset_playfield(void) {
    level = 1;
    wheel_frame = 0;
    score = 0;
    cannon_x = 0;
    player_exploding = 0;
    teeter = 0;
    reset_monsters(1);
    for (int i = 0; i < NUM_EXPLOSIONS; i++)
        explosion[i].life = 0;
}

void start_game(loop_state *s) {
    reset_playfield();
    // The colour row is chosen from level, so the playfield has to be reset first.
    set_level_background();
    memset(s, 0, sizeof *s);
}

int end_game_if_asked(loop_state *s, const SDL_Event *event) {
    int leave = leave_asked(event);
    if (leave == ASKS_NOTHING)
        return 0;
    // Only marks the end: the current frame is still played out and shown.
    s->done = 1;
    if (leave == ASKS_QUIT)
        s->quit = 1;
    return 1;
}

// A release ends only its own direction.
void release_direction(loop_state *s, SDLKey key) {
    if (is_left_key(key))
        s->left_held = 0;
    if (is_right_key(key))
        s->right_held = 0;
}

static void drain_events(loop_state *s) {
    SDL_Event event;
    // A request lasts one frame, so a press while a ball is flying or the cannon is down is lost,
    // whereas the held directions carry over.
    s->fire_requested = 0;
    while (display_poll_event(&event)) {
        if (pause_event(&event) || end_game_if_asked(s, &event))
            continue;
        if (event.type == SDL_KEYDOWN) {
            SDLKey key = event.key.keysym.sym;
            if (is_left_key(key)) {
                s->left_held = 1;
                // The latest direction wins, and letting it go does not bring back the other key,
                // even if that one is still down.
                s->right_held = 0;
                s->seek_active = 0;
            } else if (is_right_key(key)) {
                s->left_held = 0;
                s->right_held = 1;
                s->seek_active = 0;
            } else if (is_fire_key(key)) {
                s->fire_requested = 1;
            }
        } else if (event.type == SDL_KEYUP) {
            release_direction(s, event.key.keysym.sym);
        } else if (event.type == SDL_MOUSEMOTION && s->frame_count >= FIRST_MOUSE_FRAME) {
            s->seek_x = event.motion.x - CENTRE_X;
            s->seek_active = 1;
        } else if (click_fires_shot(&event)) {
            s->fire_requested = 1;
        }
    }
}

static void fire(loop_state *s) {
    if (s->fire_requested && !s->shot_active) {
        s->shot_x = cannon_x;
        s->shot_y = board_y(cannon_x + CENTRE_X) - img_h(IMG_WHEEL1) - img_h(IMG_CANNON) / 2;
        s->shot_active = 1;
        sound_play(SOUND_FIRE);
    }
}

static void move_cannon(loop_state *s) {
    // Moves by the speed the last frame left, so a key pressed now shifts the cannon one frame
    // later.
    cannon_x += s->cannon_speed;
    int lim = cannon_limit();
    if (cannon_x < -lim)
        cannon_x = -lim;
    if (cannon_x > lim)
        cannon_x = lim;

    int arrived = 0;
    if (s->left_held) {
        s->cannon_speed--;
    } else if (s->right_held) {
        s->cannon_speed++;
    } else if (s->seek_active && cannon_x > s->seek_x) {
        s->cannon_speed--;
        // Looks one step ahead to avoid overshooting: at column 10 with target 4, speed -5 becomes
        // -6, which reaches 4, so the cannon is put there and stops.
        arrived = cannon_x + s->cannon_speed <= s->seek_x;
    } else if (s->seek_active && cannon_x < s->seek_x) {
        s->cannon_speed++;
        arrived = cannon_x + s->cannon_speed >= s->seek_x;
    }

    if (arrived) {
        // The target is not held to the limits; the next frame pulls the cannon back.
        cannon_x = s->seek_x;
        s->cannon_speed = 0;
        s->seek_active = 0;
    } else if (s->cannon_speed < -MAX_CANNON_SPEED) {
        s->cannon_speed = -MAX_CANNON_SPEED;
    } else if (s->cannon_speed > MAX_CANNON_SPEED) {
        s->cannon_speed = MAX_CANNON_SPEED;
    }

    // Friction takes back one column of speed every second frame. A held key therefore gains one
    // per two frames, and a released cannon at 12 coasts for about 24 frames.
    if (s->frame_count % 2 == 0) {
        if (s->cannon_speed > 0)
            s->cannon_speed--;
        else if (s->cannon_speed < 0)
            s->cannon_speed++;
    }
}

static void update(loop_state *s) {
    // Tilt and release ticks follow the game's frame count, not the level's: every 20 frames at
    // level 1, every frame at the last level.
    int release_interval = MAX_LEVEL + 1 - level;
    // Level must not pass MAX_LEVEL: at 20 the interval is 1, and one more would divide by zero.
    int tick = s->frame_count % release_interval == 0;
    fire(s);
    move_cannon(s);
    if (tick)
        tilt_tick();
    if (!check_tip_over(s) && s->shot_active) {
        s->shot_y -= BALL_SPEED;
        if (s->shot_y <= 0)
            s->shot_active = 0;
    }
    if (tick)
        release_tick();
    int landed_count, unlanded_count;
    weights_pass(s, &landed_count, &unlanded_count);
    level_check(landed_count, unlanded_count);
}

void draw_scene(const loop_state *s) {
    draw_score(1);
    draw_plunger_left(1);
    draw_plunger_right(1);
    if (player_exploding == 0) {
        // The ball goes down before the cannon, so a fresh shot comes out from behind it.
        if (s->shot_active) {
            SDL_Rect r = shot_rect(s);
            SDL_BlitSurface(images[IMG_BULLET], NULL, screen, &r);
            add_rect(r);
        }
        draw_cannon(1);
    }
    draw_explosions(1);
    draw_board(1);
    draw_monsters(1);
}

void game_frame(loop_state *s) {
    Uint32 t0 = display_ticks();
    num_rects = 0;

    draw_plunger_left(0);
    draw_plunger_right(0);
    draw_score(0);
    if (player_exploding == 0) {
        if (s->shot_active) {
            SDL_Rect r = shot_rect(s);
            erase(r);
            add_rect(r);
        }
        draw_cannon(0);
    }
    draw_explosions(0);
    draw_monsters(0);
    draw_board(0);

    s->frame_count++;
    drain_events(s);
    if (player_exploding == 0)
        update(s);

    // Tested again because update may have just destroyed the cannon. The count then drops from
    // 128 to 127 in that same frame, in step with the life of its debris.
    if (player_exploding != 0) {
        player_exploding--;
        if (player_exploding == 0)
            reset_monsters(0);
    }
    move_explosions(s->frame_count);

    draw_scene(s);
    display_update(screen, num_rects, rects);
    pause_if_asked(s);

    wait_frame(t0);
}

int game(void) {
    loop_state s;
    start_game(&s);
    do
        game_frame(&s);
    while (!s.done);
    return s.quit;
}
