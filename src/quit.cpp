// The keys and the event that leave a page or quit the program, the same on every page.
#include "fulcrum.h"

int leave_asked(const SDL_Event *event) {
    if (event->type == SDL_QUIT)
        return ASKS_QUIT;
    if (event->type != SDL_KEYDOWN)
        return ASKS_NOTHING;
    SDLKey key = event->key.keysym.sym;
    if (key == SDLK_ESCAPE)
        return ASKS_LEAVE;
    if (key == SDLK_F4 && (event->key.keysym.mod & KMOD_ALT))
        return ASKS_QUIT;
    return ASKS_NOTHING;
}
