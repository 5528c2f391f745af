// The tip-over: the check that the board has sunk onto a detonator, and the sequence that
// follows, flashes and a countdown.
#include "display.h"
#include "fulcrum.h"
#include "sound.h"

// Only Escape, Alt+F4 and the quit event count; every other event is lost.
static void drain_deciding_events(int *result) {
    SDL_Event event;
    while (display_poll_event(&event)) {
        int leave = leave_asked(&event);
        if (leave == ASKS_QUIT)
            *result = TIP_OVER_QUIT;
        else if (leave == ASKS_LEAVE)
            *result = TIP_OVER_END_GAME;
    }
}

int tip_over(void) {
    static const char *const countdown[3] = {" 3 ", " 2 ", " 1 "};
    int result = TIP_OVER_PLAY_ON;
    int lh = img_h(IMG_LETTERS);
    Uint32 yellow = SDL_MapRGB(screen->format, 255, 255, 64);
    Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);

    sound_play(SOUND_EXPLOSION);
    display_flip(screen);
    drain_deciding_events(&result);

    for (int i = 0; i < 4; i++) {
        SDL_FillRect(screen, NULL, yellow);
        display_flip(screen);
        display_delay(100);
        SDL_FillRect(screen, NULL, black);
        display_flip(screen);
        display_delay(100);
    }
    for (int i = 0; i < 3; i++) {
        SDL_FillRect(screen, NULL, black);
        draw_text(-1, screen->h / 2 - lh / 2, countdown[i], 1);
        sound_play(SOUND_COUNTDOWN);
        display_flip(screen);
        display_delay(1000);
    }

    set_level_background();
    drain_deciding_events(&result);
    return result;
}

int check_tip_over(loop_state *s) {
    int limit = HEIGHT - img_h(IMG_DETONATOR);
    if (board_y(0) <= limit && board_y(WIDTH - 1) <= limit)
        return 0;
    int code = tip_over();
    if (code == TIP_OVER_END_GAME) {
        s->done = 1;
    } else if (code == TIP_OVER_QUIT) {
        s->done = 1;
        s->quit = 1;
    }
    cannon_x = 0;
    teeter = 0;
    reset_monsters(1);
    // Keys released during the sequence were never seen: they must be pressed again.
    s->shot_active = 0;
    s->shot_x = 0;
    s->shot_y = 0;
    s->cannon_speed = 0;
    s->left_held = 0;
    s->right_held = 0;
    s->seek_active = 0;
    s->seek_x = 0;
    return 1;
}
