// The tip-over sequence: flashes and a countdown after the board sinks onto a detonator.
#include "fulcrum.h"

// Only Escape, Alt+F4 and the quit event count; every other event is lost.
static void drain_deciding_events(int *result) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            *result = TIP_OVER_QUIT;
        } else if (event.type == SDL_KEYDOWN) {
            if (event.key.keysym.sym == SDLK_ESCAPE)
                *result = TIP_OVER_END_GAME;
            else if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT))
                *result = TIP_OVER_QUIT;
        }
    }
}

int tip_over(void) {
    static const char *const countdown[3] = {" 3 ", " 2 ", " 1 "};
    int result = TIP_OVER_PLAY_ON;
    int lh = img_h(IMG_LETTERS);
    Uint32 yellow = SDL_MapRGB(screen->format, 255, 255, 64);
    Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);

    SDL_Flip(screen);
    drain_deciding_events(&result);

    for (int i = 0; i < 4; i++) {
        SDL_FillRect(screen, NULL, yellow);
        SDL_Flip(screen);
        SDL_Delay(100);
        SDL_FillRect(screen, NULL, black);
        SDL_Flip(screen);
        SDL_Delay(100);
    }
    for (int i = 0; i < 3; i++) {
        SDL_FillRect(screen, NULL, black);
        draw_text(-1, screen->h / 2 - lh / 2, countdown[i], 1);
        SDL_Flip(screen);
        SDL_Delay(1000);
    }

    set_level_background();
    drain_deciding_events(&result);
    return result;
}
