// A click that fires (--click-fires): where the pointer steers the cannon, its left button
// shoots, as a fire key does.
#include "fulcrum.h"

int click_fires_shot(const SDL_Event *event) {
    return click_fires && event->type == SDL_MOUSEBUTTONDOWN &&
           event->button.button == SDL_BUTTON_LEFT;
}
