// The tip-over sequence: flashes and a countdown after the board sinks onto a detonator.
#include "display.h"
#include "fulcrum.h"

// Only Escape, Alt+F4 and the quit event count; every other event is lost.
static void drain_deciding_events(int *result) {
    SDL_Event event;
    while (display_poll_event(&event)) {
        if (event.type == SDL_QUIT) {
            *result = 2;
        } else if (event.type == SDL_KEYDOWN) {
            if (event.key.keysym.sym == SDLK_ESCAPE)
                *result = 1;
            else if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT))
                *result = 2;
        }
    }
}

int tip_over(void) {
    static const char *const countdown[3] = {" 3 ", " 2 ", " 1 "};
    int result = 0;
    int lh = img_h(IMG_LETTERS);
    Uint32 yellow = SDL_MapRGB(screen->format, 255, 255, 64);
    Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);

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
        display_flip(screen);
        display_delay(1000);
    }

    set_level_background();
    drain_deciding_events(&result);
    return result;
}
