// The handheld's buttons, which the browser build shares so that it plays like the device.
#include "../platform.h"

// L moves left, R moves right; A, B, X and Start fire.
bool is_left_key(SDLKey key) {
    return key == SDLK_LEFT || key == SDLK_TAB;
}
bool is_right_key(SDLKey key) {
    return key == SDLK_RIGHT || key == SDLK_BACKSPACE;
}
bool is_fire_key(SDLKey key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_LCTRL || key == SDLK_LALT;
}

// The D-pad steps through the letters; A is the first of the fire buttons.
const char INITIALS_KEYS_LINE[] = "UP NEXT  DOWN BACK  A CONFIRMS";
