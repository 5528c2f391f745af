// The handheld's buttons, which the browser build shares so that it plays like the device.
#include "../fulcrum.h"
#include "../platform.h"

int buttons_in_use(void) {
    return buttons_wanted;
}

// L moves left, R moves right; A, B, X and Start fire. With --buttons, left Shift too: the face
// buttons are left Ctrl, left Alt, left Shift and Space on every family, in different places.
bool is_left_key(SDLKey key) {
    return key == SDLK_LEFT || key == SDLK_TAB;
}
bool is_right_key(SDLKey key) {
    return key == SDLK_RIGHT || key == SDLK_BACKSPACE;
}
bool is_fire_key(SDLKey key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_LCTRL || key == SDLK_LALT ||
           (key == SDLK_LSHIFT && buttons_wanted != BUTTONS_AS_BUILT);
}

// The D-pad steps through the letters; A is the first of the fire buttons.
const char INITIALS_KEYS_LINE[] = "UP NEXT  DOWN BACK  A CONFIRMS";

// By --buttons: a keyboard's keys, the browser's on-screen buttons (its arrows step, FIRE
// sends Space), and each handheld family's A, its menus' confirm button.
static const char *const keys_lines[] = {
    INITIALS_KEYS_LINE,
    "UP NEXT  DOWN BACK  RETURN CONFIRMS",
    "RIGHT NEXT  LEFT BACK  FIRE CONFIRMS",
    "UP NEXT  DOWN BACK  A CONFIRMS",
    "UP NEXT  DOWN BACK  A CONFIRMS",
    "UP NEXT  DOWN BACK  A CONFIRMS",
};
static const char *const start_lines[] = {
    NULL,
    "PRESS RETURN TO PLAY",
    "TAP TO PLAY",
    "PRESS START TO PLAY",
    "PRESS START TO PLAY",
    "PRESS START TO PLAY",
};

const char *initials_keys_line(void) {
    return keys_lines[buttons_wanted];
}
const char *start_line(void) {
    return start_lines[buttons_wanted];
}
