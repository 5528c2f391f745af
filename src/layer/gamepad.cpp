// A gamepad played as the keys the game already reads, so the game's rules see nothing new.
// The D-pad (a hat) and the first stick's sideways axis are the arrow keys; the face buttons
// fire (Space, which fires and starts a game in both builds), start is Return and back or
// select is Escape. Buttons are numbered as Linux numbers an Xbox-style pad's: 0 A, 1 B, 2 X,
// 3 Y, 4 and 5 the shoulders, 6 back, 7 start.
#include "display.h"
#include "fulcrum.h"

#include <string.h>

static int stick_dir; // -1 left, 0 centred, 1 right
static int hat_dir;
static Uint8 left_down; // the key events sent so far hold Left down
static Uint8 right_down;

void gamepad_reset(void) {
    stick_dir = 0;
    hat_dir = 0;
    left_down = 0;
    right_down = 0;
}

static SDL_Event key(Uint8 down, SDLKey sym) {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = KMOD_NONE;
    return e;
}

static SDLKey button_key(int button) {
    if (button >= 0 && button <= 3)
        return SDLK_SPACE;
    if (button == 6)
        return SDLK_ESCAPE;
    if (button == 7)
        return SDLK_RETURN;
    return SDLK_UNKNOWN;
}

// Left or right is held while either the hat or the stick points that way. A release comes
// before a press, so a quick change of side lets go of the old one first.
static int direction_keys(SDL_Event *keys) {
    Uint8 left = stick_dir < 0 || hat_dir < 0;
    Uint8 right = stick_dir > 0 || hat_dir > 0;
    int n = 0;
    if (left_down && !left)
        keys[n++] = key(0, SDLK_LEFT);
    if (right_down && !right)
        keys[n++] = key(0, SDLK_RIGHT);
    if (!left_down && left)
        keys[n++] = key(1, SDLK_LEFT);
    if (!right_down && right)
        keys[n++] = key(1, SDLK_RIGHT);
    left_down = left;
    right_down = right;
    return n;
}

int gamepad_keys(const SDL_Event *joy, SDL_Event *keys) {
    switch (joy->type) {
    case SDL_JOYAXISMOTION:
        if (joy->jaxis.axis != 0)
            return 0;
        stick_dir = joy->jaxis.value < -GAMEPAD_DEAD_ZONE  ? -1
                    : joy->jaxis.value > GAMEPAD_DEAD_ZONE ? 1
                                                           : 0;
        return direction_keys(keys);
    case SDL_JOYHATMOTION:
        if (joy->jhat.hat != 0)
            return 0;
        hat_dir = (joy->jhat.value & SDL_HAT_LEFT) ? -1 : (joy->jhat.value & SDL_HAT_RIGHT) ? 1 : 0;
        return direction_keys(keys);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        SDLKey sym = button_key(joy->jbutton.button);
        if (sym == SDLK_UNKNOWN)
            return 0;
        keys[0] = key(joy->type == SDL_JOYBUTTONDOWN, sym);
        return 1;
    }
    default:
        return 0;
    }
}
